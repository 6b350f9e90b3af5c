/*
 * Implements the clsEnc40 cipher. To encrypt, the text is reversed and each digit, vowel and
 * consonant is swapped through fixed alphabets. Each character's Windows-1252 code is then raised
 * by a random shift of 35 to 60, and a header character carrying that shift goes first. Decrypting
 * reads the shift back from the header and undoes the steps. Codigo and Caracter translate between
 * characters and single-byte codes and raise a call error for anything outside them. Both entry
 * points catch that error through Intentar and report it through Fallo, which leaves the result
 * empty.
 */
#include "common/clsEnc40.h"

#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"

#include <QRandomGenerator>
#include <QStringView>
#include <algorithm>
#include <cmath>

namespace {

// Windows-1252 between 0x80 and 0x9F; the five unassigned codes map to the control characters
// of the same value, as the platform's own conversion does, so every code 0-255 has a character.
constexpr char16_t kAlto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int kEnie = 241;      // ñ
constexpr int kEnieMayus = 209; // Ñ

[[noreturn]] void LlamadaInvalida() {
    throw ErrorEjecucion(NumErr::LlamadaInvalida,
                         QStringLiteral("Llamada a procedimiento o argumento no válidos"),
                         QStringLiteral("clsEnc40"));
}

// Codes below 0x80 and from 0xA0 to 0xFF equal their code points; only the 32 characters of kAlto
// map into 0x80-0x9F, and any other character raises.
int Codigo(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    const auto* fin = std::end(kAlto);
    const auto* hallado = std::find(std::begin(kAlto), fin, u);
    if (hallado == fin) LlamadaInvalida();
    return 0x80 + int(hallado - std::begin(kAlto));
}

QChar Caracter(int codigo) {
    if (codigo < 0 || codigo > 255) LlamadaInvalida();
    if (codigo >= 0x80 && codigo < 0xA0) return QChar(kAlto[codigo - 0x80]);
    return QChar(char16_t(codigo));
}

// The fixed alphabets of the substitution.
const QString kVocales = QStringLiteral("eUaOiEuAoI");
const QString kConsonantesMayus = QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ");
const QString kConsonantesMinus = QStringLiteral("bcdfghjklmnpqrstvwxyz");

// Digits and vowels trade places, consonants mirror within their list; the mapping is its own
// inverse.
QChar Sustituir(QChar c) {
    // Index-based swap: '0' gives 'e', '5' gives 'E', and 'e' gives back '0'. Each consonant list
    // has 21 letters, so 20 - p mirrors it: 'b' and 'z' trade places, and 'n' at the centre maps
    // to itself.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return kVocales[c.unicode() - '0'];
    if (const auto p = kVocales.indexOf(c); p >= 0) return QChar(char16_t('0' + p));
    if (const auto p = kConsonantesMayus.indexOf(c); p >= 0) return kConsonantesMayus[20 - p];
    if (const auto p = kConsonantesMinus.indexOf(c); p >= 0) return kConsonantesMinus[20 - p];
    return c;
}

QString SustituirTodo(const QString& texto) {
    QString salida;
    salida.reserve(texto.size());
    for (const QChar c : texto)
        salida += Sustituir(c);
    return salida;
}

QString Invertir(const QString& texto) {
    QString salida = texto;
    std::reverse(salida.begin(), salida.end());
    return salida;
}

} // namespace

clsEnc40::clsEnc40(ServicioMensajes* mensajes) : m_mensajes(mensajes) {}

void clsEnc40::Encrytar(const QString& texto) {
    // A blank argument keeps the previous EnyCadena, so Encrytar() with no argument encrypts
    // whatever SetEnyCadena stored.
    if (!texto.trimmed().isEmpty()) m_cadena = texto;
    m_nueva.clear();
    if (m_cadena.isEmpty()) return;
    const auto error = Intentar([this] {
        // m_cadena itself is overwritten with its reversal, so after the call EnyCadena holds the
        // reversed plain text.
        m_cadena = Invertir(m_cadena);
        const QString trabajo = SustituirTodo(m_cadena);
        // generateDouble lies in [0,1), so the shift is 35 to 60 and the header code 3*shift+11 is
        // 116 to 191; shift 40 gives header 131.
        m_desplazamiento = int(26.0 * QRandomGenerator::global()->generateDouble() + 35.0);
        QString salida;
        salida.reserve(trabajo.size() + 1);
        salida += Caracter(3 * m_desplazamiento + 11);
        for (const QChar c : trabajo) {
            const int codigo = Codigo(c);
            // ñ and Ñ are written as the fixed codes 254 and 255 instead of being shifted. Any
            // other code whose sum with the shift passes 255 makes Caracter raise, and the
            // encryption fails. With shift 40, 'a' has become '2' (50) and is written as code 90,
            // 'Z'.
            if (codigo == kEnie)
                salida += Caracter(254);
            else if (codigo == kEnieMayus)
                salida += Caracter(255);
            else
                salida += Caracter(codigo + m_desplazamiento);
        }
        m_nueva = salida;
    });
    if (error) Fallo(QStringLiteral("Encryptar"), *error);
}

void clsEnc40::Decrytar(const QString& texto) {
    if (!texto.trimmed().isEmpty()) m_cadena = texto;
    m_nueva.clear();
    if (m_cadena.isEmpty()) return;
    const auto error = Intentar([this] {
        // (code - 11) / 3 is never a half, but the rounding is fixed all the same: to even.
        m_desplazamiento = int(std::nearbyint((Codigo(m_cadena[0]) - 11) / 3.0));
        QString trabajo;
        trabajo.reserve(m_cadena.size());
        // Skips the header; a code below the shift gives a negative value and Caracter raises.
        for (const QChar c : QStringView(m_cadena).mid(1)) {
            const int codigo = Codigo(c);
            if (codigo == 254)
                trabajo += Caracter(kEnie);
            else if (codigo == 255)
                trabajo += Caracter(kEnieMayus);
            else
                trabajo += Caracter(codigo - m_desplazamiento);
        }
        // Substitution works per character and is its own inverse, so applying it and then the
        // reversal restores the plain text.
        m_nueva = Invertir(SustituirTodo(trabajo));
    });
    if (error) Fallo(QStringLiteral("Decryptar"), *error);
}

// Each failure builds its own ClsErr on the message service, and the result stays empty for the
// caller.
void clsEnc40::Fallo(const QString& funcion, const ErrorEjecucion& error) {
    m_nueva.clear();
    ClsErr reportero(m_mensajes);
    ReportarError(reportero, CajaError::FalloCifrado, error, funcion);
}
