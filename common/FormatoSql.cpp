#include "common/FormatoSql.h"

#include "common/ErrorEjecucion.h"
#include "common/Moneda.h"
#include "common/Valores.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A NUL inside a text (a host's locality name may carry one) would cut the statement short
// in the engine, so it is dropped.
QString Literal(const QString& texto) {
    QString t = texto;
    t.remove(QChar(u'\0'));
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool EsNulo(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool EsNumeroPlano(const QString& texto) {
    static const QRegularExpression patron(
        QRegularExpression::anchoredPattern(QStringLiteral(" *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *")));
    return patron.match(texto).hasMatch();
}

[[noreturn]] void NoNumerico(const QVariant& valor) {
    QString muestra = EsNulo(valor) ? QString() : ATexto(valor).simplified();
    if (muestra.size() > 40) muestra = muestra.left(37) + QStringLiteral("...");
    const QString descripcion =
        EsNulo(valor) ? QStringLiteral("Tipos no coinciden: valor nulo donde la sentencia espera un número")
                      : QStringLiteral("Tipos no coinciden: el valor '%1' no es un número").arg(muestra);
    throw ErrorEjecucion(NumErr::TipoIncompatible, descripcion, QStringLiteral("FormatoSql"));
}

// The text of a number value, or of a text that must be one; raises on anything else.
// Under "N" a text is read by the one rule for typed numbers (Valores.h, NormalizarNumero):
// the configured symbol is the decimal mark and the other of "." and "," only grouping.
QString TextoNumerico(const QVariant& valor, const QString* simboloDecimal) {
    if (EsNulo(valor)) NoNumerico(valor);
    const int tipo = valor.metaType().id();
    const bool esTexto =
        tipo == QMetaType::QString || tipo == QMetaType::QByteArray || tipo == QMetaType::QChar;
    const bool esNumero = valor.metaType() == QMetaType::fromType<Moneda>() || tipo == QMetaType::Bool ||
                          tipo == QMetaType::Int || tipo == QMetaType::UInt || tipo == QMetaType::LongLong ||
                          tipo == QMetaType::ULongLong || tipo == QMetaType::Long ||
                          tipo == QMetaType::ULong || tipo == QMetaType::Short || tipo == QMetaType::UShort ||
                          tipo == QMetaType::Char || tipo == QMetaType::SChar || tipo == QMetaType::UChar ||
                          tipo == QMetaType::Double || tipo == QMetaType::Float;
    if (!esTexto && !esNumero) NoNumerico(valor);
    if ((tipo == QMetaType::Double || tipo == QMetaType::Float) && !std::isfinite(valor.toDouble()))
        NoNumerico(valor);
    QString texto = ATexto(valor);
    if (esTexto && simboloDecimal) {
        const auto normal = NormalizarNumero(texto, *simboloDecimal);
        if (!normal) NoNumerico(valor);
        texto = *normal;
    }
    if (!EsNumeroPlano(texto)) NoNumerico(valor);
    return texto;
}

} // namespace

QString FormatoSql(const QVariant& valor, const QString& tipo, const QString& simboloDecimal) {
    const QString letra = tipo.trimmed().toUpper();
    if (letra == QLatin1String("N")) return TextoNumerico(valor, &simboloDecimal);
    if (letra == QLatin1String("I")) return TextoNumerico(valor, nullptr);
    if (EsNulo(valor)) return QStringLiteral("''");
    if (letra == QLatin1String("F")) return Literal(ATexto(valor));
    return Literal(QuitarBlancos(ATexto(valor)));
}

QString NumeroOCero(const QString& texto, const QString& simboloDecimal) {
    if (texto.trimmed().isEmpty() || !NormalizarNumero(texto, simboloDecimal)) return QStringLiteral("0");
    return texto;
}

QString NumeroOCero(const QString& texto, const QLocale& locale) {
    if (texto.trimmed().isEmpty() || !EsNumerico(texto, locale)) return QStringLiteral("0");
    return texto;
}
