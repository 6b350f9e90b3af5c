#pragma once

#include <QDate>
#include <QDateTime>

// The clock of the run. The program uses the system's; tests and the scenario runner fix it.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual QDateTime Ahora() const = 0;
    QDate Hoy() const { return Ahora().date(); }
};

class RelojSistema : public Reloj {
public:
    QDateTime Ahora() const override { return QDateTime::currentDateTime(); }
};

class RelojFijo : public Reloj {
public:
    explicit RelojFijo(QDateTime ahora) : m_ahora(std::move(ahora)) {}
    QDateTime Ahora() const override { return m_ahora; }
    void Fijar(QDateTime ahora) { m_ahora = std::move(ahora); }

private:
    QDateTime m_ahora;
};
