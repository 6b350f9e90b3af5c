/*
 * Creates the program's own database with all its tables and its first rows, and builds the INSERT
 * that adds a user whose password is stored as HashClave of the given clave rather than as typed.
 */
#include "tools/BasePropia.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "data/ClaveUsuario.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace {
const QString Origen = QStringLiteral("liquidacion-admin");
}

QString SentenciaUsuario(const SqlBuilder& sql, const QString& id, const QString& nombre,
                         const QString& clave) {
    return sql.ArmarInsert(QStringLiteral("USUARIOS"), QStringLiteral("USU_ID,USU_NOM,USU_PWD"),
                           FormatoSql(id, QStringLiteral("T")) + QLatin1Char(',') +
                               FormatoSql(nombre, QStringLiteral("T")) + QLatin1Char(',') +
                               FormatoSql(HashClave(clave), QStringLiteral("T")));
}

void CrearBasePropia(const QString& cnn, const std::function<void(RecordCursor&)>& llenar) {
    CrearBaseDatos(cnn);
    try {
        RecordCursor cursor;
        cursor.AbrirConexion(cnn, QStringLiteral("Crear tablas"));
        CrearTablasLiquidacion(cursor);
        TransaccionDatos transaccion(cursor);
        llenar(cursor);
        transaccion.Confirmar();
        cursor.Cerrar();
    } catch (...) {
        // Any failure after CrearBaseDatos removes the new database, so a half-built one is not
        // left behind. A failure while removing it is swallowed so that the original exception is
        // the one rethrown.
        try {
            EliminarBaseDatos(cnn);
        } catch (...) {
            // The first failure is the one worth reporting.
        }
        throw;
    }
}
