#pragma once

#include <QString>

class ErrorEjecucion;
class ServicioMensajes;

// The reversible cipher of the host's version 4 passwords (APPINI keys PWD and PWDDB).
// Works on single-byte Windows-1252 codes; the stored form is one header character that
// carries the shift and one character per character of the plain text.
class clsEnc40 {
public:
    explicit clsEnc40(ServicioMensajes* mensajes = nullptr);

    // An argument that is not blank replaces EnyCadena; the result goes to EnyNuevaCadena
    // (empty after a failure, which is shown through the message service).
    void Encrytar(const QString& texto = {});
    void Decrytar(const QString& texto = {});

    const QString& EnyCadena() const { return m_cadena; }
    void SetEnyCadena(const QString& v) { m_cadena = v; }
    const QString& EnyNuevaCadena() const { return m_nueva; }
    void SetEnyNuevaCadena(const QString& v) { m_nueva = v; }

private:
    // Empties the result and shows the failure of the named function.
    void Fallo(const QString& funcion, const ErrorEjecucion& error);

    ServicioMensajes* m_mensajes;
    QString m_cadena;
    QString m_nueva;
    int m_desplazamiento = 0;
};
