/*
 * The what() text is fixed at construction as "number: description (origin)" in UTF-8.
 */
#include "common/ErrorEjecucion.h"

ErrorEjecucion::ErrorEjecucion(long numero, QString descripcion, QString origen)
    : m_numero(numero), m_descripcion(std::move(descripcion)), m_origen(std::move(origen)),
      m_what(QStringLiteral("%1: %2 (%3)").arg(m_numero).arg(m_descripcion, m_origen).toUtf8()) {}
