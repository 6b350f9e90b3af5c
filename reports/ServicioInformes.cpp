/*
 * Refills the TMPDED work table from the concept lines stored for a month. It reads the detail
 * rows joined to their concepts, sorted by driver and concept, and folds each driver's run of rows
 * into one deduction text and one earning text. It collects every output row in memory, closes the
 * query, then empties and refills TMPDED inside one transaction on a fresh connection.
 */
#include "reports/ServicioInformes.h"

#include "common/FormatoSql.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "data/Transaccion.h"
#include "ui/Formato.h"

#include <vector>

void ConceptosDeducidos(ClsIni& ini, SqlBuilder& sql, const QLocale& locale, int mes, int ano, int periodo,
                        const QString& conductor) {
    const QString i = QStringLiteral("I");
    const QString t = QStringLiteral("T");
    QString condicion = QStringLiteral("DET_MES=") + FormatoSql(mes, i) + QStringLiteral(" AND DET_ANO=") +
                        FormatoSql(ano, i);
    // A period of 0 means every period, and a blank driver means every driver.
    if (periodo != 0) condicion += QStringLiteral(" AND DET_PER=") + FormatoSql(periodo, i);
    if (!QuitarBlancos(conductor).isEmpty())
        condicion += QStringLiteral(" AND DET_CDT=") + FormatoSql(conductor, t);

    RecordCursor cursor;
    cursor.AbrirConsulta(sql.ArmarSelect(QStringLiteral("DET_CDT,DET_CON,CON_DES,CON_TIP,DET_VAL"),
                                         QStringLiteral("DETLIQUIDA INNER JOIN CONCEPTOS ON "
                                                        "DETLIQUIDA.DET_CON=CONCEPTOS.CON_COD"),
                                         condicion, QStringLiteral("DET_CDT,DET_CON")),
                         ini.IniCnnLiquida(), BloqueoCursor::Lectura, QStringLiteral("Config Ded "));

    // The rows are held here because the read cursor is closed before the same cursor object opens
    // the connection for writing.
    std::vector<CamposSql> filas;
    const auto agregar = [](QString& texto, const QString& linea) {
        // The " , " separator goes in only once the text already has non-blank content, so each
        // text never starts with one.
        if (!QuitarBlancos(texto).isEmpty()) texto += QStringLiteral(" , ");
        texto += linea;
    };
    // Grouping relies on the ORDER BY DET_CDT. The inner loop consumes one run of rows whose
    // driver matches once blanks are removed, and the outer loop starts the next run with the next
    // driver.
    while (!cursor.FinDatos()) {
        const QString actual = ATexto(cursor.Campo(QStringLiteral("DET_CDT")));
        QString deducciones;
        QString devengados;
        while (!cursor.FinDatos() &&
               QuitarBlancos(ATexto(cursor.Campo(QStringLiteral("DET_CDT")))) == QuitarBlancos(actual)) {
            const QString linea =
                ATexto(cursor.Campo(QStringLiteral("CON_DES"))) + u' ' +
                Formatear(cursor.Campo(QStringLiteral("DET_VAL"), false), QStringLiteral("Standard"), locale);
            // Only concept type "DED" counts as a deduction. Any other type, blank included, is
            // treated as an earning.
            if (QuitarBlancos(ATexto(cursor.Campo(QStringLiteral("CON_TIP")))) == QLatin1String("DED"))
                agregar(deducciones, linea);
            else
                agregar(devengados, linea);
            cursor.Mover(Movimiento::Siguiente);
        }
        CamposSql fila(ini.IniSimboloDec());
        fila.Valor(QStringLiteral("TMP_CDT"), actual, t)
            .Valor(QStringLiteral("TMP_DED"), sql.Recortar(deducciones, 240), t)
            .Valor(QStringLiteral("TMP_DEV"), sql.Recortar(devengados, 240), t);
        filas.push_back(fila);
    }
    cursor.CerrarConsulta();

    cursor.AbrirConexion(ini.IniCnnLiquida(), QStringLiteral("Config Ded "));
    TransaccionDatos transaccion(cursor);
    cursor.Ejecutar(sql.ArmarDelete(QStringLiteral("TMPDED")));
    // With no rows the table is only emptied. The delete and the insert take effect together at
    // Confirmar.
    if (!filas.empty()) cursor.Ejecutar(sql.ArmarInsert(QStringLiteral("TMPDED"), filas));
    transaccion.Confirmar();
    cursor.Cerrar();
}
