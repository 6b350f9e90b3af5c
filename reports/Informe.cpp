/*
 * Builds a banded report from a template and renders it as pages, PDF or CSV. Cargar must run
 * first: it queries the main table with the formula's values bound as parameters, then the joined
 * and detail tables. It stores each table's rows in m_datos, each with an upper-case column index
 * and a cache of join lookups. For every record it adds to m_filas one row index per table, where
 * -1 means that table has no row. It ends with Paginar, which lays the bands out on pages. Evaluar
 * resolves one expression for a record, Agregar counts or sums over a range of records and
 * ValorCampo formats the result; PintarPagina, EscribirPdf and EscribirCsv read the records and
 * the page placements.
 */
#include "reports/Informe.h"

#include "common/ErrorEjecucion.h"
#include "common/Errores.h"
#include "common/Moneda.h"
#include "common/TablaDatos.h"
#include "common/Valores.h"
#include "data/Conexiones.h"
#include "ui/Formato.h"

#include <QFile>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

namespace {

const QString Origen = QStringLiteral("ReportPrinter");

[[noreturn]] void FallarPlantilla(const QString& archivo, const QString& motivo) {
    throw ErrorEjecucion(NumErr::PlantillaInforme, QStringLiteral("Plantilla %1: %2.").arg(archivo, motivo),
                         Origen);
}

// Invalid, null or blank-text values, and any value AMoneda rejects, all become a default Moneda,
// so sums and differences never throw on bad data.
Moneda ImporteDe(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
    try {
        return AMoneda(v);
    } catch (const ErrorEjecucion&) {
        return {};
    }
}

// Each value's trimmed, upper-case text is followed by the 0x1F separator, so ("AB","C") and
// ("A","BC") get different keys. " x " and "X" share a key, so the join cache treats them as the
// same lookup.
QString Clave(const QVariantList& valores) {
    QString k;
    for (const QVariant& v : valores) {
        k += ATexto(v).trimmed().toUpper();
        k += QChar(0x1f);
    }
    return k;
}

} // namespace

// Months 1 to 12 give the Spanish name (3 gives "Marzo"); any other number gives an empty text.
QString NombreMesInforme(int mes) {
    static const char* const meses[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                        "Mayo",       "Junio",   "Julio",     "Agosto",
                                        "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf8(meses[mes - 1]);
}

// m_datos gets one slot per template table; m_detalle stays -1 when the template declares no
// detail table.
DocumentoInforme::DocumentoInforme(Plantilla plantilla, ValoresInforme valores)
    : m_plantilla(std::move(plantilla)), m_valores(std::move(valores)) {
    m_numTablas = int(m_plantilla.tablas.size());
    m_datos.resize(m_numTablas);
    m_principal = m_plantilla.IndiceTabla(m_plantilla.principal);
    m_detalle = m_plantilla.detalle.isEmpty() ? -1 : m_plantilla.IndiceTabla(m_plantilla.detalle);
}

// A table with no declared columns uses names as written. Otherwise the name is matched without
// regard to case against the declared names and replaced by its source expression; an unknown name
// raises a template error.
QString DocumentoInforme::ColumnaOrigen(int tabla, const QString& columna) const {
    const auto& t = m_plantilla.tablas[tabla];
    if (t.columnas.isEmpty()) return columna;
    for (const auto& [nombre, origen] : t.columnas)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) return origen;
    FallarPlantilla(m_plantilla.archivo,
                    QStringLiteral("la tabla %1 no tiene la columna %2").arg(t.alias, columna));
}

// A declared column (NUM, f.numero) gives "f.numero AS NUM", so result columns carry the
// template's names; a table with no declared columns selects "*".
QString DocumentoInforme::ListaColumnas(int tabla) const {
    const auto& t = m_plantilla.tablas[tabla];
    if (t.columnas.isEmpty()) return QStringLiteral("*");
    QStringList l;
    for (const auto& [nombre, origen] : t.columnas)
        l.append(origen + QStringLiteral(" AS ") + nombre);
    return l.join(QStringLiteral(", "));
}

// The column index is built from the first result stored for a table only, so later results for
// that table must have the same column order. Rows are appended, so row indexes already recorded
// in records stay valid.
void DocumentoInforme::Guardar(int tabla, const TablaDatos& datos, int desde) {
    DatosTabla& d = m_datos[tabla];
    if (!d.leida) {
        for (int i = 0; i < datos.NumColumnas(); ++i)
            d.indice.insert(datos.Columnas()[i].toUpper(), i);
        d.leida = true;
    }
    for (int f = desde; f < datos.NumFilas(); ++f)
        d.filas.append(datos.Fila(f));
}

// With no detail table every record counts. With one, a record kept for a main row that has no
// detail rows is left out of detail bands, counts, sums and CSV rows.
bool DocumentoInforme::TieneDetalle(int registro) const {
    return m_detalle < 0 || Fila(registro, m_detalle) >= 0;
}

// Cargar reads the main rows, then for each one runs its main-row joins. With no detail table that
// gives one record. Otherwise it queries the detail rows and makes one record per detail row,
// running the detail joins for each; a main row with no detail rows still gives one record.
void DocumentoInforme::Cargar(const QVector<TerminoFormula>& formula, const ConexionDeTabla& conexion) {
    const auto& p = m_plantilla;
    const QString titulo = QStringLiteral("Informe ") + p.archivo;

    // The main rows, restricted where they live.
    QString sql = QStringLiteral("SELECT ") + ListaColumnas(m_principal) + QStringLiteral(" FROM ") +
                  p.tablas[m_principal].origen;
    QVariantList parametros;
    QStringList condiciones;
    // Each term must name the main table by alias or source. Its column is mapped through
    // ColumnaOrigen, its operator comes from the parser's fixed set, and its value is bound:
    // {F.TOTAL} > 100 becomes "total > ?" with 100 as the parameter.
    for (const auto& t : formula) {
        if (t.tabla.compare(p.tablas[m_principal].alias, Qt::CaseInsensitive) != 0 &&
            t.tabla.compare(p.tablas[m_principal].origen, Qt::CaseInsensitive) != 0)
            throw ErrorEjecucion(NumErr::FormulaInforme,
                                 QStringLiteral("La fórmula de selección usa la tabla %1; el informe %2 solo "
                                                "se puede filtrar por la tabla %3.")
                                     .arg(t.tabla, p.archivo, p.tablas[m_principal].alias),
                                 Origen);
        condiciones.append(ColumnaOrigen(m_principal, t.columna) + QLatin1Char(' ') + t.operador +
                           QStringLiteral(" ?"));
        parametros.append(t.valor);
    }
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    if (!p.ordenPrincipal.isEmpty()) {
        QStringList orden;
        for (const QString& c : p.ordenPrincipal)
            orden.append(ColumnaOrigen(m_principal, c));
        sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    }
    const TablaDatos principales = conexion(m_principal).Consultar(sql, titulo, parametros, false);
    Guardar(m_principal, principales, 0);

    // One row index per template table for the record being built; -1 means no row.
    QVector<int> actual(m_numTablas, -1);
    for (int f = 0; f < principales.NumFilas(); ++f) {
        actual.fill(-1);
        actual[m_principal] = f;
        // Joins of the main row, in the order declared (a later one may use an earlier one).
        const auto unir = [&](bool deDetalle) {
            // The key values come from rows already placed in actual, which is why the declared
            // order matters. A key whose source table has no row yields a null value, and any null
            // key skips the join, leaving that table at -1.
            for (const auto& u : p.uniones) {
                if (u.deDetalle != deDetalle) continue;
                const int tabla = p.IndiceTabla(u.alias);
                QVariantList valores;
                QStringList cond;
                for (const auto& k : u.claves) {
                    const int origen = p.IndiceTabla(k.alias);
                    const int fila = actual[origen];
                    const DatosTabla& d = m_datos[origen];
                    const int col = d.indice.value(k.columnaOrigen.toUpper(), -1);
                    // A missing column is an error only when the source row exists; with no row
                    // the key is simply null.
                    if (fila >= 0 && col < 0)
                        FallarPlantilla(p.archivo, QStringLiteral("la tabla %1 no tiene la columna %2")
                                                       .arg(k.alias, k.columnaOrigen));
                    valores.append(fila >= 0 ? d.filas[fila].value(col) : QVariant());
                    cond.append(ColumnaOrigen(tabla, k.columna) + QStringLiteral(" = ?"));
                }
                bool nulo = false;
                for (const QVariant& v : valores)
                    nulo = nulo || v.isNull();
                if (nulo) continue;
                DatosTabla& d = m_datos[tabla];
                // A key seen before reuses the stored row instead of querying again. A key with no
                // match caches -1, so that lookup is not queried again either. The cached index is
                // the first row of the result, stored at position antes.
                const QString k = Clave(valores);
                auto it = d.cache.constFind(k);
                if (it == d.cache.constEnd()) {
                    const QString s = QStringLiteral("SELECT ") + ListaColumnas(tabla) +
                                      QStringLiteral(" FROM ") + p.tablas[tabla].origen +
                                      QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "));
                    const TablaDatos r = conexion(tabla).Consultar(s, titulo, valores, false, 1);
                    const int antes = int(d.filas.size());
                    Guardar(tabla, r, 0);
                    it = d.cache.insert(k, r.NumFilas() > 0 ? antes : -1);
                }
                actual[tabla] = it.value();
            }
        };
        unir(false);
        // Without a detail table each main row is exactly one record.
        if (m_detalle < 0) {
            m_filas += actual;
            ++m_numRegistros;
            continue;
        }
        QVariantList valores;
        QStringList cond;
        // Detail keys are read like join keys, but null values are not skipped here; they are
        // bound as they are.
        for (const auto& k : p.clavesDetalle) {
            const int origen = p.IndiceTabla(k.alias);
            const int fila = actual[origen];
            const DatosTabla& d = m_datos[origen];
            const int col = d.indice.value(k.columnaOrigen.toUpper(), -1);
            if (fila >= 0 && col < 0)
                FallarPlantilla(
                    p.archivo,
                    QStringLiteral("la tabla %1 no tiene la columna %2").arg(k.alias, k.columnaOrigen));
            valores.append(fila >= 0 ? d.filas[fila].value(col) : QVariant());
            cond.append(ColumnaOrigen(m_detalle, k.columna) + QStringLiteral(" = ?"));
        }
        QString s = QStringLiteral("SELECT ") + ListaColumnas(m_detalle) + QStringLiteral(" FROM ") +
                    p.tablas[m_detalle].origen + QStringLiteral(" WHERE ") +
                    cond.join(QStringLiteral(" AND "));
        if (!p.ordenDetalle.isEmpty()) {
            QStringList orden;
            for (const QString& c : p.ordenDetalle)
                orden.append(ColumnaOrigen(m_detalle, c));
            s += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
        }
        const TablaDatos hijos = conexion(m_detalle).Consultar(s, titulo, valores, false);
        const int antes = int(m_datos[m_detalle].filas.size());
        Guardar(m_detalle, hijos, 0);
        if (hijos.NumFilas() == 0) {
            // A main row without detail still prints its group (a slip with no trips).
            m_filas += actual;
            ++m_numRegistros;
            continue;
        }
        // Each detail row gets the main row's indexes plus its own position among all stored
        // detail rows, then the detail joins run for it. With antes 10 and three rows, the records
        // get detail indexes 10, 11 and 12.
        const QVector<int> base = actual;
        for (int h = 0; h < hijos.NumFilas(); ++h) {
            actual = base;
            actual[m_detalle] = antes + h;
            unir(true);
            m_filas += actual;
            ++m_numRegistros;
        }
    }
    Paginar();
}

// Numbers become Moneda values. Fields read the current record's row for their table and give an
// invalid value when that table has no row. Sums and differences go through ImporteDe. Positivo
// gives a when it is greater than the default Moneda, else b. Variables and calculations fall
// through to the lookup by name below.
QVariant DocumentoInforme::Evaluar(const PtrExpresion& e, const Contexto& c) const {
    using T = ExpresionInforme::Tipo;
    switch (e->tipo) {
    case T::Numero:
        return QVariant::fromValue(Moneda::DesdeDouble(e->numero));
    case T::Campo: {
        // A band placed over an empty range of records gets registro -1, so its fields come out
        // empty.
        if (c.registro < 0) return {};
        const int tabla = m_plantilla.IndiceTabla(e->alias);
        const int fila = Fila(c.registro, tabla);
        if (fila < 0) return {};
        const DatosTabla& d = m_datos[tabla];
        const int col = d.indice.value(e->nombre.toUpper(), -1);
        if (col < 0)
            FallarPlantilla(m_plantilla.archivo,
                            QStringLiteral("la tabla %1 no tiene la columna %2").arg(e->alias, e->nombre));
        return d.filas[fila].value(col);
    }
    case T::Suma:
        return QVariant::fromValue(ImporteDe(Evaluar(e->a, c)) + ImporteDe(Evaluar(e->b, c)));
    case T::Resta:
        return QVariant::fromValue(ImporteDe(Evaluar(e->a, c)) - ImporteDe(Evaluar(e->b, c)));
    case T::Positivo: {
        const Moneda a = ImporteDe(Evaluar(e->a, c));
        return QVariant::fromValue(a > Moneda() ? a : ImporteDe(Evaluar(e->b, c)));
    }
    case T::Variable:
    case T::Calculo:
        break;
    }
    const QString& n = e->nombre;
    if (n == QLatin1String("EMPRESA")) return m_valores.empresa;
    if (n == QLatin1String("NIT")) return m_valores.nit;
    if (n == QLatin1String("PRODUCTO")) return m_valores.producto;
    if (n == QLatin1String("TITULO")) return m_plantilla.titulo;
    // PAGINA is 1-based. PAGINAS is the size of m_paginas when the value is evaluated.
    if (n == QLatin1String("PAGINA")) return c.pagina + 1;
    if (n == QLatin1String("PAGINAS")) return int(m_paginas.size());
    // Calculations are matched by exact, case-sensitive name and evaluated in the same context;
    // the first match wins, and a name found nowhere raises a template error.
    for (const auto& [nombre, calculo] : m_plantilla.calculos)
        if (nombre == n) return Evaluar(calculo, c);
    FallarPlantilla(m_plantilla.archivo, QStringLiteral("valor desconocido '%1'").arg(n));
}

// Both kinds cover the records in [ini, fin) and skip those without detail: Cuenta counts them,
// and any other kind sums the expression, evaluated with each record in turn as registro. An empty
// range gives 0 or a default Moneda.
QVariant DocumentoInforme::Agregar(const CampoTexto& campo, const Contexto& c) const {
    if (campo.agregado == CampoTexto::Agregado::Cuenta) {
        int n = 0;
        for (int r = c.ini; r < c.fin; ++r)
            n += TieneDetalle(r) ? 1 : 0;
        return n;
    }
    Moneda total;
    Contexto fila = c;
    for (int r = c.ini; r < c.fin; ++r) {
        if (!TieneDetalle(r)) continue;
        fila.registro = r;
        total += ImporteDe(Evaluar(campo.expresion, fila));
    }
    return QVariant::fromValue(total);
}

// MES turns a number into a month name ("3" gives "Marzo", "13" gives an empty text, "x" stays
// "x"). FechaCorta uses the configured date format. An empty format trims texts and formats other
// values with no pattern. Any other format is passed as the pattern to Formatear.
QString DocumentoInforme::ValorCampo(const CampoTexto& campo, const Contexto& c) const {
    const QVariant v =
        campo.agregado == CampoTexto::Agregado::Ninguno ? Evaluar(campo.expresion, c) : Agregar(campo, c);
    const QString& f = campo.formato;
    if (f.compare(QLatin1String("MES"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int mes = ATexto(v).toInt(&ok);
        return ok ? NombreMesInforme(mes) : ATexto(v);
    }
    if (f.compare(QLatin1String("FechaCorta"), Qt::CaseInsensitive) == 0)
        return Formatear(v, m_valores.formatoFecha, m_valores.locale);
    if (f.isEmpty()) {
        if (v.typeId() == QMetaType::QString) return v.toString().trimmed();
        return Formatear(v, QString(), m_valores.locale);
    }
    return Formatear(v, f, m_valores.locale);
}

// Literals and fields alternate, starting with a literal: literals {"Total: ", ""} and one field
// give "Total: " followed by the field's text. A missing literal counts as empty.
QString DocumentoInforme::Texto(const TextoPlantilla& t, const Contexto& c) const {
    QString s = t.literales.value(0);
    for (int i = 0; i < t.campos.size(); ++i)
        s += ValorCampo(t.campos[i], c) + t.literales.value(i + 1);
    return s;
}

// The page has no margins of its own; the template's margin is added when bands are placed and
// painted.
QPageLayout DocumentoInforme::Disposicion() const {
    return QPageLayout(QPageSize(m_plantilla.tamano),
                       m_plantilla.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Positions are in millimetres from the page's top edge. Bands run from the top margin down to the
// page footer's top, and the footer itself is painted apart by PintarPagina. A report with no
// records has no pages.
void DocumentoInforme::Paginar() {
    m_paginas.clear();
    if (m_numRegistros == 0) return;
    const auto& p = m_plantilla;
    const QSizeF tam = Disposicion().fullRect(QPageLayout::Millimeter).size();
    const double arriba = p.margen;
    const double abajo = tam.height() - p.margen - p.bandas[int(TipoBanda::PiePagina)].alto;
    double y = 0;
    const auto nuevaPagina = [&] {
        m_paginas.append(QVector<Colocacion>());
        y = arriba;
        const auto& enc = p.bandas[int(TipoBanda::EncabezadoPagina)];
        if (enc.presente) {
            // The page header covers all records, so aggregates in it total the whole report.
            m_paginas.last().append({int(TipoBanda::EncabezadoPagina), y, 0, m_numRegistros});
            y += enc.alto;
        }
    };
    // Places a band; a band that does not fit starts a page (the detail's heading repeats).
    const std::function<void(TipoBanda, int, int, bool)> colocar = [&](TipoBanda tipo, int ini, int fin,
                                                                       bool repetirEncabezado) {
        const auto& b = p.bandas[int(tipo)];
        if (!b.presente) return;
        // A band that does not fit opens a page only if the current page holds something beyond
        // the top margin (0.01 mm tolerance). A band taller than the usable height is therefore
        // placed anyway instead of opening pages endlessly.
        if (y + b.alto > abajo && y > arriba + 0.01) {
            nuevaPagina();
            if (repetirEncabezado) colocar(TipoBanda::EncabezadoDetalle, ini, fin, false);
        }
        m_paginas.last().append({int(tipo), y, ini, fin});
        y += b.alto;
    };
    nuevaPagina();
    colocar(TipoBanda::EncabezadoInforme, 0, m_numRegistros, false);
    // Groups: runs of records with the same key values.
    int ini = 0;
    bool primero = true;
    while (ini < m_numRegistros) {
        int fin = ini + 1;
        if (!p.grupo.isEmpty()) {
            Contexto a{ini, ini, ini + 1, 0};
            QStringList claveA;
            for (const auto& g : p.grupo)
                claveA.append(ValorCampo(g, a));
            while (fin < m_numRegistros) {
                Contexto b{fin, fin, fin + 1, 0};
                QStringList claveB;
                for (const auto& g : p.grupo)
                    claveB.append(ValorCampo(g, b));
                if (claveB != claveA) break;
                ++fin;
            }
        } else {
            fin = m_numRegistros;
        }
        // With saltoGrupo, every group after the first starts on a fresh page.
        if (p.saltoGrupo && !primero) nuevaPagina();
        primero = false;
        if (!p.grupo.isEmpty()) colocar(TipoBanda::EncabezadoGrupo, ini, fin, false);
        colocar(TipoBanda::EncabezadoDetalle, ini, fin, false);
        for (int r = ini; r < fin; ++r)
            if (TieneDetalle(r)) colocar(TipoBanda::Detalle, r, r + 1, true);
        if (!p.grupo.isEmpty()) colocar(TipoBanda::PieGrupo, ini, fin, false);
        ini = fin;
    }
    colocar(TipoBanda::PieInforme, 0, m_numRegistros, false);
}

// Millimetres become device pixels. Elements are placed from the page margin and the band's top. A
// box uses its own height, while lines and texts extend from their y to the band's bottom, at
// least 0.5 mm. A line is drawn along the top edge of its rectangle. Texts wrap inside it, centred
// for alignment 1, right-aligned for 2 and left-aligned otherwise.
void DocumentoInforme::PintarBanda(QPainter& pintor, int tipo, double y, const Contexto& c,
                                   double pxPorMm) const {
    const auto& p = m_plantilla;
    const Banda& b = p.bandas[tipo];
    for (const auto& e : b.elementos) {
        const QRectF r((p.margen + e.x) * pxPorMm, (y + e.y) * pxPorMm, e.ancho * pxPorMm,
                       (e.tipo == ElementoBanda::Tipo::Caja ? e.alto : std::max(0.5, b.alto - e.y)) *
                           pxPorMm);
        if (e.tipo == ElementoBanda::Tipo::Linea) {
            pintor.setPen(QPen(Qt::black, 0.25 * pxPorMm));
            pintor.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            continue;
        }
        if (e.tipo == ElementoBanda::Tipo::Caja) {
            pintor.setPen(QPen(Qt::black, 0.25 * pxPorMm));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(r);
            continue;
        }
        QFont f(p.fuente);
        f.setPointSizeF(e.tamano > 0 ? e.tamano : p.tamanoFuente);
        f.setBold(e.negrita);
        f.setItalic(e.cursiva);
        pintor.setFont(f);
        pintor.setPen(Qt::black);
        const int alinear = (e.alineacion == 1   ? Qt::AlignHCenter
                             : e.alineacion == 2 ? Qt::AlignRight
                                                 : Qt::AlignLeft) |
                            Qt::AlignTop | Qt::TextWordWrap;
        pintor.drawText(r, alinear, Texto(e.texto, c));
    }
}

void DocumentoInforme::PintarPagina(QPainter& pintor, int pagina) const {
    if (pagina < 0 || pagina >= m_paginas.size()) return;
    // At 300 logical dpi this gives about 11.81 pixels per millimetre.
    const double pxPorMm = pintor.device()->logicalDpiX() / 25.4;
    for (const Colocacion& col : m_paginas[pagina]) {
        // A group's bands show the fields of its first row.
        const Contexto c{col.ini < col.fin ? col.ini : -1, col.ini, col.fin, pagina};
        PintarBanda(pintor, col.tipo, col.y, c, pxPorMm);
    }
    const auto& pie = m_plantilla.bandas[int(TipoBanda::PiePagina)];
    if (pie.presente) {
        const double alto = Disposicion().fullRect(QPageLayout::Millimeter).height();
        // The page footer shows the fields of the record that the page's first placed band starts
        // at, and its aggregates cover all records.
        const int primero = m_paginas[pagina].isEmpty() ? 0 : m_paginas[pagina].first().ini;
        PintarBanda(pintor, int(TipoBanda::PiePagina), alto - m_plantilla.margen - pie.alto,
                    Contexto{primero, 0, m_numRegistros, pagina}, pxPorMm);
    }
}

// The PDF is written at 300 dpi with one PDF page per laid-out page, each after the first opened
// with newPage. When painting cannot begin, an AccesoArchivo error names the path.
void DocumentoInforme::EscribirPdf(const QString& ruta) const {
    QPdfWriter pdf(ruta);
    pdf.setResolution(300);
    pdf.setPageLayout(Disposicion());
    pdf.setTitle(m_plantilla.titulo);
    pdf.setCreator(m_valores.producto);
    QPainter pintor;
    if (!pintor.begin(&pdf))
        throw ErrorEjecucion(NumErr::AccesoArchivo,
                             QStringLiteral("No se pudo escribir el archivo '%1'.").arg(ruta), Origen);
    for (int i = 0; i < NumPaginas(); ++i) {
        if (i > 0) pdf.newPage();
        PintarPagina(pintor, i);
    }
    pintor.end();
}

// Writes a header row of the CSV column titles, then one row for each record with detail. Fields
// are separated by semicolons and lines end in CRLF. A field containing a semicolon, a quote or a
// newline is quoted with its quotes doubled: a"b becomes "a""b".
void DocumentoInforme::EscribirCsv(const QString& ruta) const {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorEjecucion(NumErr::AccesoArchivo,
                             QStringLiteral("No se pudo escribir el archivo '%1'.").arg(ruta), Origen);
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    s.setGenerateByteOrderMark(true); // spreadsheets take the file for UTF-8 only with it
    const auto campo = [](QString t) {
        if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n'))
            t = u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return t;
    };
    QStringList fila;
    for (const auto& c : m_plantilla.csv)
        fila.append(campo(c.titulo));
    s << fila.join(u';') << "\r\n";
    // Numbers use this locale with no group separator, so 1234.5 is written with two decimals and
    // no thousands mark, whatever the system locale is.
    QLocale locale(QLocale::Spanish, QLocale::Colombia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int r = 0; r < m_numRegistros; ++r) {
        if (!TieneDetalle(r)) continue;
        fila.clear();
        const Contexto c{r, r, r + 1, 0};
        for (const auto& col : m_plantilla.csv) {
            const QVariant v = col.campo.agregado == CampoTexto::Agregado::Ninguno
                                   ? Evaluar(col.campo.expresion, c)
                                   : Agregar(col.campo, c);
            QString t;
            const int tipo = v.typeId();
            const bool entero = tipo == QMetaType::Int || tipo == QMetaType::LongLong ||
                                tipo == QMetaType::UInt || tipo == QMetaType::ULongLong ||
                                tipo == QMetaType::Short;
            static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
            // The choices are checked in order. An Importe format gives two decimals. Any other
            // format, or a null value, goes through ValorCampo. Integers are written plain.
            // Numeric values and decimal-looking texts get two decimals. Everything else goes
            // through ValorCampo.
            if (col.campo.formato.compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0)
                t = v.isNull() ? QString() : locale.toString(ImporteDe(v).ADouble(), 'f', 2);
            else if (!col.campo.formato.isEmpty() || v.isNull())
                t = ValorCampo(col.campo, c);
            else if (entero)
                t = QString::number(v.toLongLong());
            else if (EsValorNumerico(v) ||
                     (tipo == QMetaType::QString && decimal.match(v.toString()).hasMatch()))
                t = locale.toString(ImporteDe(v).ADouble(), 'f',
                                    2); // the server gives NUMERIC columns as text
            else
                t = ValorCampo(col.campo, c);
            fila.append(campo(t));
        }
        s << fila.join(u';') << "\r\n";
    }
    s.flush();
    // Checking after flush catches write failures left in the stream's buffer; they raise the same
    // AccesoArchivo error as a failed open.
    if (f.error() != QFileDevice::NoError)
        throw ErrorEjecucion(NumErr::AccesoArchivo,
                             QStringLiteral("No se pudo escribir el archivo '%1'.").arg(ruta), Origen);
}
