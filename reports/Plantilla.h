#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// A report template, as read from its plain-text file (format in plantillas/README.md).

// An expression inside braces in a band's text: a column, a number, a sum of two expressions,
// POSITIVO(a, b) (a when it is above zero, else b) or a value of the report.
struct ExpresionInforme {
    enum class Tipo { Campo, Numero, Suma, Resta, Positivo, Variable, Calculo };
    Tipo tipo = Tipo::Numero;
    QString alias;  // Campo: the table's alias
    QString nombre; // Campo: the column; Variable: EMPRESA, NIT, PRODUCTO, PAGINA...; Calculo: its name
    double numero = 0;
    std::shared_ptr<ExpresionInforme> a, b;
};
using PtrExpresion = std::shared_ptr<ExpresionInforme>;

// "{SUMA expr:formato}", "{expr:formato}", "{CUENTA}"...
struct CampoTexto {
    enum class Agregado { Ninguno, Suma, Cuenta };
    Agregado agregado = Agregado::Ninguno;
    PtrExpresion expresion; // null for CUENTA
    QString formato;
};

// A text split into its literal pieces and fields: piezas[i] literal, then campos[i].
struct TextoPlantilla {
    QStringList literales; // one more than campos
    QVector<CampoTexto> campos;
};

struct ElementoBanda {
    enum class Tipo { Texto, Linea, Caja };
    Tipo tipo = Tipo::Texto;
    double x = 0, y = 0, ancho = 0, alto = 0; // millimetres within the band
    TextoPlantilla texto;
    bool negrita = false;
    bool cursiva = false;
    int alineacion = 0; // 0 left, 1 centre, 2 right
    double tamano = 0;  // points; 0: the template's font size
};

enum class TipoBanda {
    EncabezadoInforme,
    EncabezadoPagina,
    EncabezadoGrupo,
    EncabezadoDetalle,
    Detalle,
    PieGrupo,
    PieInforme,
    PiePagina,
};
constexpr int NumTiposBanda = 8;

struct Banda {
    double alto = 0; // millimetres
    QVector<ElementoBanda> elementos;
    bool presente = false;
};

// COLUMNA=ALIAS.COLUMNA: a column of the joined table equal to a column of an earlier one.
struct Enlace {
    QString columna;
    QString alias;
    QString columnaOrigen;
};

struct TablaPlantilla {
    QString alias;
    QString origen;                            // the table in its database
    QVector<QPair<QString, QString>> columnas; // report name, column in the database (a renamed host table)
    QChar base; // P, M or O when the template fixes it (a table beyond the code string); else null
};

struct UnionPlantilla {
    QString alias;
    QVector<Enlace> claves;
    bool deDetalle = false; // looked up for each detail row rather than each main row
};

struct ColumnaCsv {
    QString titulo;
    CampoTexto campo;
};

struct Plantilla {
    QString archivo;
    QString titulo;
    QPageSize::PageSizeId tamano = QPageSize::Letter;
    bool horizontal = false;
    double margen = 12; // millimetres
    QString fuente = QStringLiteral("DejaVu Sans");
    double tamanoFuente = 8;
    QVector<TablaPlantilla> tablas;
    QString principal;
    QStringList ordenPrincipal;
    QString detalle;
    QVector<Enlace> clavesDetalle;
    QStringList ordenDetalle;
    QVector<UnionPlantilla> uniones;
    QVector<QPair<QString, PtrExpresion>> calculos;
    QVector<CampoTexto> grupo; // the keys of the group; empty: no groups
    bool saltoGrupo = false;
    Banda bandas[NumTiposBanda];
    QVector<ColumnaCsv> csv;

    // -1 when the alias is not declared (any case).
    int IndiceTabla(const QString& alias) const;
};

// Reads and checks a template. Raises ErrorEjecucion (NumErr::ArchivoNoEncontrado when it is
// missing, NumErr::PlantillaInforme with the line number for anything it cannot use).
Plantilla LeerPlantilla(const QString& ruta);
// As LeerPlantilla, from text; nombre names it in messages.
Plantilla AnalizarPlantilla(const QString& texto, const QString& nombre);
