#pragma once

#include "reports/Informe.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <memory>

class ClsIni;

// Where a report goes when it is not written to a file: the front end's preview window.
class DestinoInforme {
public:
    virtual ~DestinoInforme() = default;
    virtual void Mostrar(std::shared_ptr<const DocumentoInforme> documento) = 0;
};

enum class ResultadoInforme { Impreso, SinDatos };

// Prints a report template: the windows create one per print and call, in this order,
// AgregarBase for each database key, Conectar, FijarDirectorio and Imprimir. Each table of the
// template lives in the database that its letter of the code string names: "P" the one added
// as "PAR", "M" as "MOV", "O" as "OTR". Every failure raises ErrorEjecucion.
class ReportPrinter {
public:
    // cadena: the database's connection string; when empty it is made at Imprimir from the
    // engine data of Conectar and the database name.
    void AgregarBase(const QString& clave, const QString& baseDatos, const QString& cadena = {});
    // motor "MSJET" (files named baseDatos + ".mdb" in dirDatos) or "SQLSVR" (databases of the
    // server); the company and product values appear in the templates' headings.
    void Conectar(const QString& motor, const QString& servidor, const QString& usuario, const QString& clave,
                  const QString& claveBase, const QString& claveBase2, const QString& codigoTablas,
                  const QString& dirDatos, const QString& nitEmpresa, const QString& empresa,
                  const QString& producto, const QString& dirApp, int opciones = 0);
    void FijarDirectorio(const QString& directorio) { m_directorio = directorio; }
    // The server engine's provider when AgregarBase gave no connection string.
    void FijarProveedor(const QString& proveedor) { m_proveedor = proveedor; }
    void FijarFormatoFecha(const QString& formato) { m_valores.formatoFecha = formato; }
    void FijarLocale(const QLocale& locale) { m_valores.locale = locale; }
    // Output: a PDF file (when ruta is not empty) or else the destination (the preview).
    void FijarArchivoPdf(const QString& ruta) { m_archivoPdf = ruta; }
    void FijarDestino(DestinoInforme* destino) { m_destino = destino; }

    // Reads the template (name found without regard to case) from dirReportes, checks the
    // formula, reads the rows and sends the pages to the output. SinDatos when no row matched:
    // nothing is written or shown. The trailing numbers are accepted for the callers' sake and
    // select nothing.
    ResultadoInforme Imprimir(const QString& dirReportes, const QString& plantilla, const QString& formula,
                              int = 0, int = 0, int = -1, int = -1, int = -1, int = 1, int = 0, int = 0,
                              int = -1);

    // The last document printed, for a preview kept open; null before.
    std::shared_ptr<const DocumentoInforme> Documento() const { return m_documento; }

private:
    QString CadenaDe(const QString& clave) const;

    QHash<QString, QPair<QString, QString>> m_bases; // key -> name, connection string
    QString m_motor, m_servidor, m_usuario, m_clave, m_claveBase, m_codigo, m_dirDatos, m_dirApp;
    QString m_proveedor = QStringLiteral("PostgreSQL");
    QString m_directorio;
    QString m_archivoPdf;
    DestinoInforme* m_destino = nullptr;
    ValoresInforme m_valores;
    std::shared_ptr<const DocumentoInforme> m_documento;
};

// The calls every window makes before Imprimir, from the run's configuration: AgregarBase of
// "PAR", "MOV" of the year (when ano > 0) and "OTR" with their connection strings, Conectar with
// the host's engine data, the code string and the company, FijarDirectorio, the short date
// format and the host provider.
void PrepararInforme(ReportPrinter& informe, ClsIni& ini, const QString& codigoTablas, int ano,
                     const QString& producto);
