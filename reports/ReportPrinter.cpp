/*
 * Builds a report from a template file and sends it to a PDF file or to a preview. AgregarBase and
 * Conectar store the database keys, the engine data and the company values. Imprimir then reads
 * the template and checks the formula. It gives each template table the database named by its
 * letter in the code string, opens one connection per distinct connection string and loads the
 * document through those connections before sending it out. CadenaDe turns a key into a connection
 * string. PrepararInforme makes the setup calls in the order Imprimir needs. Every failure raises
 * ErrorEjecucion with "ReportPrinter" as its source.
 */
#include "reports/ReportPrinter.h"

#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Rutas.h"
#include "config/ClsIni.h"
#include "data/Conexiones.h"

#include <QDir>
#include <map>

namespace {
const QString Origen = QStringLiteral("ReportPrinter");
}

void ReportPrinter::AgregarBase(const QString& clave, const QString& baseDatos, const QString& cadena) {
    // Keys are trimmed and upper-cased, so " par" and "PAR" both match the "PAR", "MOV" and "OTR"
    // keys that Imprimir looks up. Adding a key a second time replaces the earlier entry.
    m_bases.insert(clave.trimmed().toUpper(), {baseDatos, cadena});
}

void ReportPrinter::Conectar(const QString& motor, const QString& servidor, const QString& usuario,
                             const QString& clave, const QString& claveBase, const QString&,
                             const QString& codigoTablas, const QString& dirDatos, const QString& nitEmpresa,
                             const QString& empresa, const QString& producto, const QString& dirApp, int) {
    // CadenaDe compares the engine exactly with "SQLSVR" and "MSJET", and the table letters are
    // compared with upper-case 'P', 'M' and 'O', so both are normalised here.
    m_motor = motor.trimmed().toUpper();
    m_servidor = servidor;
    m_usuario = usuario;
    m_clave = clave;
    m_claveBase = claveBase;
    m_codigo = codigoTablas.trimmed().toUpper();
    m_dirDatos = dirDatos;
    m_valores.nit = nitEmpresa;
    m_valores.empresa = empresa;
    m_valores.producto = producto;
    m_dirApp = dirApp;
}

QString ReportPrinter::CadenaDe(const QString& clave) const {
    const auto it = m_bases.constFind(clave);
    if (it == m_bases.constEnd())
        throw ErrorEjecucion(NumErr::LlamadaInvalida,
                             QStringLiteral("No se indicó la base de datos %1 del informe.").arg(clave),
                             Origen);
    // A connection string given to AgregarBase is used as it is, and the engine data plays no
    // part. Only an empty string falls through to be built from the engine.
    if (!it->second.isEmpty()) return it->second;
    if (m_motor == QLatin1String("SQLSVR"))
        return QStringLiteral("Provider=") + m_proveedor + QStringLiteral(";server=") + m_servidor +
               QStringLiteral(";database=") + it->first + QStringLiteral(";uid=") + m_usuario +
               QStringLiteral(";pwd=") + m_clave;
    if (m_motor == QLatin1String("MSJET")) {
        QString dir = m_dirDatos;
        // A separator is added only when one is missing, so "datos" and "datos/" both give
        // "datos/NAME.mdb". An empty folder leaves the bare file name.
        if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\')) dir += u'/';
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dir + it->first +
               QStringLiteral(".mdb;Jet OLEDB:Database Password=") + m_claveBase;
    }
    // Any other engine ends here, including an empty one when Conectar was never called.
    throw ErrorEjecucion(
        NumErr::ProveedorNoDisponible,
        QStringLiteral("El motor de base de datos '%1' no es válido para el informe.").arg(m_motor), Origen);
}

ResultadoInforme ReportPrinter::Imprimir(const QString& dirReportes, const QString& plantilla,
                                         const QString& formula, int, int, int, int, int, int, int, int,
                                         int) {
    // The previous document is dropped first, so after a failure or a SinDatos result Documento()
    // returns null rather than an older report.
    m_documento.reset();
    QString dir = dirReportes;
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\')) dir += u'/';
    // A template name is a plain file name: nothing outside the reports folder is read.
    if (plantilla.contains(u'/') || plantilla.contains(u'\\') || plantilla.trimmed().isEmpty() ||
        plantilla.contains(QLatin1String("..")))
        throw ErrorEjecucion(NumErr::ArchivoNoEncontrado,
                             QStringLiteral("Nombre de plantilla inválido: '%1'.").arg(plantilla), Origen);
    Plantilla p = LeerPlantilla(dir + plantilla.trimmed());
    const QVector<TerminoFormula> terminos = AnalizarFormula(formula);
    // Counts the tables that get neither a letter of the code string nor a fixed base. For
    // example, with code "PM" and three tables, the third table must declare its base, or the
    // print fails before any connection is opened.
    int sinBase = 0;
    for (int i = 0; i < p.tablas.size(); ++i)
        if (i >= m_codigo.size() && p.tablas[i].base.isNull()) ++sinBase;
    if (sinBase > 0)
        throw ErrorEjecucion(
            NumErr::PlantillaInforme,
            QStringLiteral("El código de tablas \"%1\" no alcanza para las %2 tablas de la plantilla %3.")
                .arg(m_codigo)
                .arg(p.tablas.size())
                .arg(p.archivo),
            Origen);
    // Only tables past the end of the code string take their fixed base. A table that has a letter
    // in the code string uses that letter, even when the template fixes another base. After the
    // check above, every table index has a letter in codigo.
    QString codigo = m_codigo;
    for (int i = int(codigo.size()); i < p.tablas.size(); ++i)
        codigo += p.tablas[i].base;
    // Connections are keyed by connection string, so two letters that resolve to the same database
    // share one connection. The map is destroyed when Imprimir returns, after Cargar has finished
    // using it.
    std::map<QString, std::unique_ptr<ConexionBD>> conexiones;
    const auto conexion = [&](int tabla) -> ConexionBD& {
        const QChar letra = codigo.at(tabla);
        QString clave;
        if (letra == u'P')
            clave = QStringLiteral("PAR");
        else if (letra == u'M')
            clave = QStringLiteral("MOV");
        else if (letra == u'O')
            clave = QStringLiteral("OTR");
        else
            throw ErrorEjecucion(NumErr::LlamadaInvalida,
                                 QStringLiteral("Letra '%1' desconocida en el código de tablas \"%2\".")
                                     .arg(letra)
                                     .arg(codigo),
                                 Origen);
        const QString cadena = CadenaDe(clave);
        // operator[] inserts an empty pointer the first time a string is seen, and the next line
        // fills it in.
        auto& c = conexiones[cadena];
        if (!c) c = std::make_unique<ConexionBD>(cadena, QStringLiteral("Informe ") + p.archivo);
        return *c;
    };
    // Every database the template names must be there, even when no row will come from it.
    for (int i = 0; i < p.tablas.size(); ++i)
        conexion(i);
    auto documento = std::make_shared<DocumentoInforme>(std::move(p), m_valores);
    // Cargar reads the rows through the conexion lambda, which is why the lambda and its map must
    // outlive this call.
    documento->Cargar(terminos, conexion);
    // With no rows nothing is written or shown, and m_documento stays null.
    if (documento->Vacio()) return ResultadoInforme::SinDatos;
    m_documento = documento;
    // A PDF path takes priority over the preview destination. With neither set, the error comes
    // only after the rows have been loaded.
    if (!m_archivoPdf.isEmpty()) {
        documento->EscribirPdf(m_archivoPdf);
    } else if (m_destino) {
        m_destino->Mostrar(documento);
    } else {
        throw ErrorEjecucion(NumErr::ObjetoNoEstablecido,
                             QStringLiteral("No hay dónde mostrar el informe %1.").arg(plantilla), Origen);
    }
    return ResultadoInforme::Impreso;
}

void PrepararInforme(ReportPrinter& informe, ClsIni& ini, const QString& codigoTablas, int ano,
                     const QString& producto) {
    // MOV is registered only for a positive year. A template whose tables use 'M' without it fails
    // in CadenaDe with LlamadaInvalida.
    informe.AgregarBase(QStringLiteral("PAR"), ini.SysNomDb(QStringLiteral("PAR")), ini.SysCnxPar());
    if (ano > 0)
        informe.AgregarBase(QStringLiteral("MOV"), ini.DataBaseNombre(QStringLiteral("MOV"), ano),
                            ini.SysCnxString(QStringLiteral("MOV"), ano));
    informe.AgregarBase(QStringLiteral("OTR"), ini.IniDbName(), ini.IniCnnLiquida());
    informe.Conectar(ini.SysMotor(), ini.SysServer(), ini.SysUID(), ini.SysPassword(), ini.SysPwdDbase(),
                     ini.SysPwdDbase(), codigoTablas, ini.SysDirDatos(), ini.ParNitEmpresa(),
                     ini.ParEmpresa(), producto, ini.IniDirApp(), 0);
    informe.FijarDirectorio(ini.IniDirApp());
    informe.FijarProveedor(ini.SysProveedor());
    informe.FijarFormatoFecha(ini.IniFmtCorto());
}
