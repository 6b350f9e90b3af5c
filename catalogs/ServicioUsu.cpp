/*
 * Checks and stores users with a fresh cursor per call; no cursor outlives a method. Every refusal
 * goes through Rechazar, which always throws, so code after a refusal runs only on accepted input.
 * Passwords reach the database only as the output of HashClave, and the logged-in identifier is
 * compared through EsUsuarioActual both when a password is changed and when a user is deleted.
 */
#include "catalogs/ServicioUsu.h"

#include "common/ErrorEjecucion.h"
#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/ClaveUsuario.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"

namespace Catalogos {

namespace {

const QString kT = QStringLiteral("T");
const QString Origen = QStringLiteral("ForUsu");

// Marked noreturn: callers rely on it never returning, and every refusal names ForUsu as its
// origin.
[[noreturn]] void Rechazar(const QString& motivo) {
    throw ErrorEjecucion(NumErr::LlamadaInvalida, motivo, Origen);
}

QString CondicionId(const QString& id) {
    return QStringLiteral("USU_ID=") + FormatoSql(id, kT);
}

} // namespace

ServicioUsu::ServicioUsu(ClsIni& ini, const SqlBuilder& sql) : m_ini(ini), m_sql(sql) {}

bool ServicioUsu::EsUsuarioActual(const QString& id, const QString& usuarioActual) {
    // Trims both sides and ignores case: " Ana " and "ana" are the same user.
    return id.trimmed().compare(usuarioActual.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<Usuario> ServicioUsu::Buscar(const QString& id) const {
    RecordCursor cursor;
    cursor.AbrirConsulta(
        m_sql.ArmarSelect(QStringLiteral("USU_ID,USU_NOM"), QStringLiteral("USUARIOS"), CondicionId(id)),
        m_ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Usuarios"));
    std::optional<Usuario> usuario;
    // No row leaves the optional empty; both fields come back trimmed.
    if (cursor.NumRegistros() > 0)
        usuario = Usuario{ATexto(cursor.Campo(QStringLiteral("USU_ID"))).trimmed(),
                          ATexto(cursor.Campo(QStringLiteral("USU_NOM"))).trimmed()};
    cursor.Cerrar();
    return usuario;
}

void ServicioUsu::Crear(const Usuario& usuario, const QString& clave) {
    if (usuario.id.trimmed().isEmpty() || usuario.nombre.trimmed().isEmpty())
        Rechazar(QStringLiteral("Un usuario necesita identificación y nombre."));
    if (clave.isEmpty()) Rechazar(QStringLiteral("Un usuario nuevo necesita contraseña."));
    // The hash takes a moment: made before the transaction opens.
    const QString hash = HashClave(clave);
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Usuarios"));
    TransaccionDatos transaccion(cursor);
    // Checked after the transaction opens; a taken identifier throws before the insert and before
    // Confirmar.
    if (m_sql.ExisteRegistro(m_ini.IniCnnLiquida(), QStringLiteral("USUARIOS"), CondicionId(usuario.id)))
        Rechazar(QStringLiteral("Ya existe el usuario ") + usuario.id.trimmed() + QLatin1Char('.'));
    cursor.Ejecutar(m_sql.ArmarInsert(QStringLiteral("USUARIOS"),
                                      CamposSql(m_ini.IniSimboloDec())
                                          .Valor(QStringLiteral("USU_ID"), usuario.id, kT)
                                          .Valor(QStringLiteral("USU_NOM"), usuario.nombre, kT)
                                          .Valor(QStringLiteral("USU_PWD"), hash, kT)));
    transaccion.Confirmar();
    cursor.Cerrar();
}

void ServicioUsu::Actualizar(const Usuario& usuario, const std::optional<QString>& nuevaClave,
                             const QString& usuarioActual) {
    if (usuario.nombre.trimmed().isEmpty()) Rechazar(QStringLiteral("Un usuario necesita nombre."));
    CamposSql campos(m_ini.IniSimboloDec());
    campos.Valor(QStringLiteral("USU_NOM"), usuario.nombre, kT);
    // Both password rules and the hash are settled before any connection opens, so a refused
    // change touches nothing.
    if (nuevaClave) {
        if (!EsUsuarioActual(usuario.id, usuarioActual))
            Rechazar(QStringLiteral("Sólo el propio usuario puede cambiar su contraseña."));
        if (nuevaClave->isEmpty()) Rechazar(QStringLiteral("La nueva contraseña no puede estar vacía."));
        campos.Valor(QStringLiteral("USU_PWD"), HashClave(*nuevaClave), kT);
    }
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Usuarios"));
    TransaccionDatos transaccion(cursor);
    cursor.Ejecutar(m_sql.ArmarUpdate(QStringLiteral("USUARIOS"), campos, CondicionId(usuario.id)));
    // Zero rows touched means the identifier is unknown; throwing here skips Confirmar, so the
    // rename is not kept.
    if (cursor.RegistrosAfectados() == 0)
        Rechazar(QStringLiteral("Identificación de Usuario desconocida: ") + usuario.id.trimmed());
    transaccion.Confirmar();
    cursor.Cerrar();
}

bool ServicioUsu::Eliminar(const QString& id, const QString& usuarioActual) {
    // An empty identifier or the logged-in user returns False without opening a connection.
    if (id.trimmed().isEmpty() || EsUsuarioActual(id, usuarioActual)) return false;
    RecordCursor cursor;
    cursor.AbrirConexion(m_ini.IniCnnLiquida(), QStringLiteral("Usuarios"));
    cursor.Ejecutar(m_sql.ArmarDelete(QStringLiteral("USUARIOS"), CondicionId(id)));
    // The delete runs without a transaction; the affected row count alone decides the result, so
    // an unknown identifier gives False.
    const bool eliminado = cursor.RegistrosAfectados() > 0;
    cursor.Cerrar();
    return eliminado;
}

} // namespace Catalogos
