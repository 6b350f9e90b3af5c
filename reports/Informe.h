#pragma once

#include "reports/Formula.h"
#include "reports/Plantilla.h"

#include <QLocale>
#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class ConexionBD;
class QPainter;

// The values a template shows that come from the caller rather than from its tables.
struct ValoresInforme {
    QString empresa;
    QString nit;
    QString producto;
    QString formatoFecha = QStringLiteral("dd/mm/yyyy"); // "FechaCorta"
    QLocale locale = QLocale(QLocale::Spanish, QLocale::Colombia);
};

// A report filled with its rows and laid out in pages, ready to be painted on any device
// (PDF, printer, preview). Memory holds the rows read and one small entry per band placed.
class DocumentoInforme {
public:
    // The connection on which the template's table of that index lives.
    using ConexionDeTabla = std::function<ConexionBD&(int indiceTabla)>;

    DocumentoInforme(Plantilla plantilla, ValoresInforme valores);

    // Reads the rows: the main table restricted by the formula's terms (which must name it),
    // then, for each main row, its detail rows and the single rows it is joined to, each read
    // by its keys with bound values. Then lays the pages out. Raises ErrorEjecucion.
    void Cargar(const QVector<TerminoFormula>& formula, const ConexionDeTabla& conexion);

    // True when no main row matched.
    bool Vacio() const { return m_numRegistros == 0; }
    int NumPaginas() const { return m_paginas.size(); }
    const Plantilla& DePlantilla() const { return m_plantilla; }
    QPageLayout Disposicion() const;

    // Paints one page (0-based) with the page's top-left corner at the painter's origin, in the
    // painter device's resolution.
    void PintarPagina(QPainter& pintor, int pagina) const;
    // Writes every page to a PDF file. Raises ErrorEjecucion when the file cannot be written.
    void EscribirPdf(const QString& ruta) const;
    // The template's CSV columns over the detail rows: UTF-8, ";" between fields, numbers with
    // a decimal comma and no grouping as Spanish spreadsheets read them (a column formatted
    // "Importe" always with two decimals). False when the template
    // declares no CSV column. Raises ErrorEjecucion when the file cannot be written.
    bool TieneCsv() const { return !m_plantilla.csv.isEmpty(); }
    void EscribirCsv(const QString& ruta) const;

private:
    struct DatosTabla {
        QHash<QString, int> indice; // upper-case column -> position
        QVector<QVector<QVariant>> filas;
        QHash<QString, int> cache; // joined keys -> row, -1 none
        bool leida = false;
    };
    struct Colocacion {
        int tipo;
        double y;
        int ini, fin; // records the band covers
    };
    struct Contexto {
        int registro = -1;
        int ini = 0, fin = 0;
        int pagina = 0;
    };

    QVariant Evaluar(const PtrExpresion& e, const Contexto& c) const;
    QString Texto(const TextoPlantilla& t, const Contexto& c) const;
    QString ValorCampo(const CampoTexto& campo, const Contexto& c) const;
    QVariant Agregar(const CampoTexto& campo, const Contexto& c) const;
    int Fila(int registro, int tabla) const { return m_filas[registro * m_numTablas + tabla]; }
    bool TieneDetalle(int registro) const;
    int Consultar(int tabla, const QVector<Enlace>& claves, int registro, const ConexionDeTabla& conexion);
    QString ListaColumnas(int tabla) const;
    QString ColumnaOrigen(int tabla, const QString& columna) const;
    void Guardar(int tabla, const class TablaDatos& datos, int desde);
    void Paginar();
    void PintarBanda(QPainter& pintor, int tipo, double y, const Contexto& c, double pxPorMm) const;

    Plantilla m_plantilla;
    ValoresInforme m_valores;
    int m_numTablas = 0;
    int m_principal = -1;
    int m_detalle = -1;
    QVector<DatosTabla> m_datos;
    QVector<int> m_filas; // m_numTablas entries per record
    int m_numRegistros = 0;
    QVector<QVector<Colocacion>> m_paginas;
};

// Month name for 1..12 in Spanish ("Enero"...), empty otherwise.
QString NombreMesInforme(int mes);
