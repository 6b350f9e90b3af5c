/*
 * Holds the cursor pointer only while the transaction is open: Confirmar clears it only after the
 * commit returns, and Deshacer clears it before rolling back, so the destructor's rollback runs at
 * most once.
 */
#include "data/Transaccion.h"

#include "data/RecordCursor.h"

TransaccionDatos::TransaccionDatos(RecordCursor& cursor) : m_cursor(&cursor) {
    cursor.Transaccion(AccionTransaccion::Comenzar);
}

TransaccionDatos::~TransaccionDatos() {
    Deshacer();
}

void TransaccionDatos::Confirmar() {
    if (!m_cursor) return;
    m_cursor->Transaccion(AccionTransaccion::Confirmar);
    m_cursor = nullptr;
}

void TransaccionDatos::Deshacer() noexcept {
    if (!m_cursor) return;
    RecordCursor* cursor = m_cursor;
    m_cursor = nullptr;
    try {
        cursor->Transaccion(AccionTransaccion::Deshacer);
    } catch (...) {
    }
}
