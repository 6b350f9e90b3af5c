#pragma once

#include "common/TablaDatos.h"
#include "data/Motores.h"

#include <QString>
#include <QVariant>
#include <memory>

class ListBinder;

// How a query is opened: for reading, or with its rows open for editing.
enum class BloqueoCursor { Lectura, Edicion };
// Where Mover takes the current row.
enum class Movimiento { Primero, Anterior, Siguiente, Ultimo };
// What Transaccion does on the cursor's connection.
enum class AccionTransaccion { Comenzar, Confirmar, Deshacer };

// A client-side cursor over one query, plus the connection it runs statements on.
// Every failed open or statement raises ErrorEjecucion; the caption given to an open names
// the operation in the error's source. A cursor is reusable after Cerrar, and closing or
// destroying it rolls back a transaction left open (nothing is committed implicitly).
class RecordCursor {
public:
    RecordCursor();
    ~RecordCursor();
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;

    // Connection string used when a call gives none (when it is empty too: the connection that
    // AbrirConexion opened).
    const QString& Conexion() const { return m_conexion; }
    void SetConexion(const QString& cadena) { m_conexion = cadena; }

    // Edicion opens the rows for editing (Agregar/FijarCampo/Guardar), which needs a
    // single-table select. The statement is written in the program's dialect and translated
    // for the engine of the connection. The current row is the first one.
    void AbrirConsulta(const QString& sql, const QString& conexion = {},
                       BloqueoCursor bloqueo = BloqueoCursor::Lectura, const QString& titulo = {});
    bool Abierta() const;
    long NumRegistros() const;
    // Moving before the first row or past the last leaves the cursor at the start or the end
    // (FinDatos).
    void Mover(Movimiento movimiento);
    bool FinDatos() const;
    // The current row's column (any case). Null comes back as an empty text when nuloComoVacio.
    // Raises when there is no current row or no such column.
    QVariant Campo(const QString& nombre, bool nuloComoVacio = true) const;

    // Row editing (lock 3): Agregar starts a new row, FijarCampo sets a column of the new or
    // current row, Guardar writes it (INSERT, or UPDATE of the row as it was read).
    void Agregar();
    void FijarCampo(const QString& nombre, const QVariant& valor);
    void Guardar();
    long RegistrosGuardados() const { return m_guardados; }

    // Finds the first row that matches "COLUMN op value" (op: = <> < > <= >=; value a literal as
    // FormatoSql renders it); on a match it becomes the current row.
    void Buscar(const QString& criterio);
    bool Encontrado() const { return m_encontrado; }
    // 1-based number of the current row; 0 when there is none.
    long Posicion() const;
    // The open query's rows, for a grid or a data combo.
    OrigenDatos OrigenDatosConsulta() const;

    // Lists held by the cursor, on Conexion().
    void AbrirLista(const QString& sql, int n = 0);
    OrigenDatos OrigenLista(int n = 0) const;
    void CerrarLista(int n = -1); // -1: all

    // Opens and keeps a connection for Ejecutar and Transaccion.
    void AbrirConexion(const QString& cadena, const QString& titulo = {});
    // Runs a statement on the cursor's connection (the one of AbrirConexion or of the open
    // query; otherwise Conexion()). An open query stays open. Raises on failure, so a statement
    // that returns has run.
    void Ejecutar(const QString& sentencia);
    long RegistrosAfectados() const { return m_afectados; }
    // On the cursor's connection; committing without a transaction raises, rolling back
    // without one does nothing. Code that writes holds a TransaccionDatos (data/Transaccion.h)
    // rather than calling this.
    void Transaccion(AccionTransaccion accion);
    bool EnTransaccion() const;
    // The engine of the connection Ejecutar runs on (opened as Ejecutar would open it).
    Motor MotorConexion();

    void CerrarConsulta();
    void Cerrar();

private:
    // Conexion(), or else the string of the connection the cursor holds.
    QString CadenaPorDefecto() const;
    // Raise unless a query is open (and, paraEditar, open for editing) / the column exists.
    void ExigirConsulta(bool paraEditar) const;
    int ColumnaExigida(const QString& nombre) const;

    struct Estado;
    std::unique_ptr<Estado> d;
    QString m_conexion;
    long m_guardados = 0;
    bool m_encontrado = false;
    long m_afectados = 0;
};
