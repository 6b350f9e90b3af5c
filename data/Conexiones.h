#pragma once

#include "common/TablaDatos.h"
#include "data/Motores.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// Inside the data layer: one open connection to a database, with its own name in Qt's registry
// (removed again when the object goes). Statements are translated for the engine unless told
// otherwise. Every failure raises ErrorEjecucion with the engine's message, never a password.
//
// A desktop file is an SQLite database. On open, the table links recorded in it (see
// TableLinker) are attached read-only and exposed as temporary views; a connection that lives
// across a later Vincular refreshes them before its next statement outside a transaction.
// Likewise a connection whose file was replaced (a restored backup renamed over it) closes the
// old file and opens the new one before its next statement or transaction, so nothing is read
// from or written to a file that no longer has a name.
// Which file a path names: its device and inode (all zero when it does not exist).
struct IdentidadArchivo {
    unsigned long long dispositivo = 0, nodo = 0;
    bool operator==(const IdentidadArchivo&) const = default;
};
IdentidadArchivo IdentidadDe(const QString& ruta);

class ConexionBD {
public:
    // Raises NumErr::ProveedorNoDisponible, ArchivoNoEncontrado (a desktop file that does not
    // exist is never created) or FalloConexion.
    ConexionBD(const QString& cadena, const QString& titulo);
    ConexionBD(const DescriptorConexion& descriptor, const QString& cadena, const QString& titulo);
    ~ConexionBD();
    ConexionBD(const ConexionBD&) = delete;
    ConexionBD& operator=(const ConexionBD&) = delete;

    Motor MotorBD() const { return m_motor; }
    const QString& Cadena() const { return m_cadena; }

    // Runs a statement with '?' placeholders bound in order; returns the rows it changed.
    long Ejecutar(const QString& sql, const QString& titulo, const QVariantList& parametros = {},
                  bool traducir = true);
    // Runs a query and keeps its rows (all, or the first maxFilas). Nulls are null QVariants,
    // whole numbers int when they fit, server timestamps local date-times as stored.
    TablaDatos Consultar(const QString& sql, const QString& titulo, const QVariantList& parametros = {},
                         bool traducir = true, int maxFilas = -1);

    void Comenzar(const QString& titulo);
    void Confirmar(const QString& titulo);
    // Does nothing without a transaction.
    void Deshacer(const QString& titulo);
    bool EnTransaccion() const { return m_transaccion; }

    // The columns of the table's primary key; empty when it has none.
    QStringList ClavePrimaria(const QString& tabla);

    // Creates an empty SQLite file at ruta.
    static void CrearArchivo(const QString& ruta);

private:
    void Abrir(const DescriptorConexion& d, const QString& titulo);
    void Liberar() noexcept;
    // Opens the file again when the file at its path is no longer the one it opened.
    void RevisarArchivo(const QString& titulo);
    void PrepararVinculos(const QString& titulo);
    void RefrescarVinculos(const QString& titulo);
    // The version of the file's links, kept in the file's own header (user_version):
    // AvisarCambioVinculos raises it with every change, so every connection to the file, opened
    // before in this run or in another program, notices. -1 when it cannot be read.
    int VersionVinculos();
    // Runs the statement (translated when asked, with its parameters bound) on q; false when
    // the engine refused it (q.lastError() tells why).
    bool Correr(QSqlQuery& q, const QString& sql, const QString& titulo, const QVariantList& parametros,
                bool traducir);

    QString m_nombre;
    QString m_cadena;
    Motor m_motor = Motor::Escritorio;
    DescriptorConexion m_descriptor;
    QString m_ruta;               // desktop engine: the absolute path opened
    IdentidadArchivo m_identidad; // and the file it named then
    QSqlDatabase m_bd;
    bool m_transaccion = false;
    int m_versionVinculos = -1;
    QSqlQuery m_consultaVersion;
    bool m_versionPreparada = false;
    QStringList m_alias;
    QStringList m_vistas;
};

// "DataServices", plus " - " and the caption when there is one: the source of every error.
QString OrigenError(const QString& titulo);

// A value as it must be bound for the engine: dates as ISO text, flags as -1/0, amounts exact.
QVariant ValorParaEnlazar(const QVariant& valor, Motor motor);

// Tells every connection to the desktop file that its links changed, by raising the links'
// version kept in the file; cnn is a connection to it, in the transaction that changes them.
// Raises ErrorEjecucion as ConexionBD does.
void AvisarCambioVinculos(ConexionBD& cnn, const QString& titulo);

// The table that keeps the links of a desktop file.
inline const char* const kTablaVinculos = "VINCULOS_EXT";
