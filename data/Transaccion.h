#pragma once

class RecordCursor;

// A transaction on a cursor's connection that is rolled back unless it was committed: however
// the code that holds it is left (a failed statement, the user giving up through the error
// dialog, the end of the program), nothing half written stays. The cursor must outlive it.
class TransaccionDatos {
public:
    // Begins the transaction; raises ErrorEjecucion as RecordCursor::Transaccion.
    explicit TransaccionDatos(RecordCursor& cursor);
    // Rolls back when neither committed nor rolled back; never raises.
    ~TransaccionDatos();
    TransaccionDatos(const TransaccionDatos&) = delete;
    TransaccionDatos& operator=(const TransaccionDatos&) = delete;

    // Commits. Raises ErrorEjecucion when the engine refuses; the transaction is then still
    // rolled back when the object goes.
    void Confirmar();
    // Rolls back now (once). A failure to roll back is ignored: closing the cursor, or losing
    // the connection, rolls back all the same.
    void Deshacer() noexcept;
    bool Abierta() const { return m_cursor != nullptr; }

private:
    RecordCursor* m_cursor;
};
