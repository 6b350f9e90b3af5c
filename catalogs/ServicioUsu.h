#pragma once

#include <QString>
#include <optional>

class ClsIni;
class SqlBuilder;

// The users below their window: the table USUARIOS of the own database (IniCnnLiquida), with
// which people log in. A password is stored only as a salted one-way hash (argon2id), which
// the login verifies; it is never shown or read back. Only the logged-in user changes a
// password, his own, and nobody deletes himself. Every operation raises ErrorEjecucion and
// shows nothing.
namespace Catalogos {

struct Usuario {
    QString id;
    QString nombre;
};

class ServicioUsu {
public:
    // The configuration and the statement builder must outlive the service.
    ServicioUsu(ClsIni& ini, const SqlBuilder& sql);

    // The user with that identifier (never his password); empty when there is none.
    std::optional<Usuario> Buscar(const QString& id) const;
    // Adds the user with the hash of clave. Raises ErrorEjecucion (NumErr::LlamadaInvalida)
    // for an empty identifier, name or password, or an identifier already taken.
    void Crear(const Usuario& usuario, const QString& clave);
    // Renames the user; with nuevaClave also replaces his password, which only the logged-in
    // user may do for himself: for anyone else it raises ErrorEjecucion
    // (NumErr::LlamadaInvalida) and nothing changes. Also raises for an unknown user.
    void Actualizar(const Usuario& usuario, const std::optional<QString>& nuevaClave,
                    const QString& usuarioActual);
    // Deletes the user; False, deleting nothing, for the logged-in user or an unknown one.
    bool Eliminar(const QString& id, const QString& usuarioActual);

    // True when id names the logged-in user (blanks around and case aside, as the key is).
    static bool EsUsuarioActual(const QString& id, const QString& usuarioActual);

private:
    ClsIni& m_ini;
    const SqlBuilder& m_sql;
};

} // namespace Catalogos
