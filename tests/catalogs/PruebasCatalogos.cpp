// The catalogs' services without a window, on a real own database: an SQLite file in a
// temporary folder and, when the test server runs, a PostgreSQL database.
#include "app/ForPwd.h"
#include "catalogs/ServicioCon.h"
#include "catalogs/ServicioTar.h"
#include "catalogs/ServicioUsu.h"
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
#include "data/ClaveUsuario.h"
#include "data/Esquema.h"
#include "data/Motores.h"
#include "data/RecordCursor.h"
#include "data/SqlBuilder.h"
#include "soporte/Soporte.h"
#include "soporte/SoportePg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// An own database with every table, on the desktop engine or on the test server.
struct BaseCatalogos {
    // The temporary folder holds the settings and, in the desktop case, the database file.
    QTemporaryDir tmp;
    // Set only in the server case; it holds the temporary PostgreSQL database, whose name becomes
    // the data source.
    std::unique_ptr<BasePgTemporal> pg;
    // Collects what the services would show to the user; each check ends by requiring that nothing
    // was shown.
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    // A fixed clock, so the date and time written into audit lines are known in advance.
    RelojFijo reloj{QDateTime(QDate(2025, 7, 2), QTime(17, 17, 42))};
    // Members are initialized in declaration order, so tmp, err, sql, mensajes and reloj all exist
    // before ini is built from them.
    ClsIni ini{tmp.path() + QStringLiteral("/"), err, sql, mensajes, reloj};

    // true connects to the test server as read by ServidorPrueba::Leer; false creates an empty
    // SQLite file in the temporary folder.
    explicit BaseCatalogos(bool servidor) {
        if (servidor) {
            pg = std::make_unique<BasePgTemporal>();
            const ServidorPrueba s = ServidorPrueba::Leer();
            ini.SetIniMotor(QStringLiteral("SQLSVR"));
            ini.SetIniProveedor(QStringLiteral("PostgreSQL"));
            ini.SetIniServidor(s.servidor);
            ini.SetIniSource(pg->Nombre());
            ini.SetIniUserId(s.usuario);
            ini.SetIniPassWord(s.clave);
        } else {
            ini.SetIniSource(tmp.path() + QStringLiteral("/DBLIQ.mdb"));
            CrearBaseDatos(CadenaEscritorio(ini.IniSource()));
        }
        // Called after the engine settings above are set, and before anything below reads
        // IniCnnLiquida.
        ini.GetCnnString();
        RecordCursor cursor;
        cursor.AbrirConexion(ini.IniCnnLiquida());
        // Every table of the own database is created before any check runs.
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
    }

    // One statement on a connection of its own, closed once the statement has run.
    void Ejecutar(const QString& sentencia) const {
        RecordCursor cursor;
        cursor.AbrirConexion(ini.IniCnnLiquida());
        cursor.Ejecutar(sentencia);
        cursor.Cerrar();
    }

    // Every row of the query, each as its columns' texts joined by "|".
    QStringList Filas(const QString& consulta) const {
        RecordCursor cursor;
        cursor.AbrirConsulta(consulta, ini.IniCnnLiquida());
        const OrigenDatos datos = cursor.OrigenDatosConsulta();
        QStringList filas;
        for (int f = 0; f < datos->NumFilas(); ++f) {
            QStringList columnas;
            for (int c = 0; c < datos->NumColumnas(); ++c)
                columnas << ATexto(datos->Valor(f, c));
            filas << columnas.join(QLatin1Char('|'));
        }
        cursor.Cerrar();
        return filas;
    }
};

// The same concept cases, run unchanged against either engine.
void ComprobarConceptos(BaseCatalogos& b) {
    using Catalogos::ServicioCon;
    ServicioCon servicio(b.ini, b.sql);
    // Re-reads the whole table each time, so every case sees what the preceding ones left.
    const auto conceptos = [&] {
        return b.Filas(QStringLiteral("SELECT CON_COD,CON_DES,CON_TIP FROM CONCEPTOS ORDER BY CON_COD"));
    };
    struct Caso {
        const char* nombre;
        Catalogos::Concepto concepto;
        ServicioCon::Resultado resultado;
        QStringList filas;
    };
    // Cases run in order and build on each other, e.g. the second case creates A1 as DED and the
    // fourth updates it to DEV.
    const std::vector<Caso> casos = {
        {"a new concept, its description in upper case",
         {"007", "préstamo empresa", "DEV"},
         ServicioCon::Resultado::Creado,
         {"007|PRÉSTAMO EMPRESA|DEV"}},
        {"no type: a deduction",
         {"A1", "libranza", ""},
         ServicioCon::Resultado::Creado,
         {"007|PRÉSTAMO EMPRESA|DEV", "A1|LIBRANZA|DED"}},
        {"another concept's description",
         {"B2", "Libranza", "DEV"},
         ServicioCon::Resultado::DescripcionRepetida,
         {"007|PRÉSTAMO EMPRESA|DEV", "A1|LIBRANZA|DED"}},
        {"its own description, another type",
         {"A1", "LIBRANZA", "DEV"},
         ServicioCon::Resultado::Actualizado,
         {"007|PRÉSTAMO EMPRESA|DEV", "A1|LIBRANZA|DEV"}},
        {"taking another's description",
         {"A1", "PRÉSTAMO EMPRESA", "DEV"},
         ServicioCon::Resultado::DescripcionRepetida,
         {"007|PRÉSTAMO EMPRESA|DEV", "A1|LIBRANZA|DEV"}},
        {"an apostrophe stays as typed",
         {"C3", "O'Neil", "DED"},
         ServicioCon::Resultado::Creado,
         {"007|PRÉSTAMO EMPRESA|DEV", "A1|LIBRANZA|DEV", "C3|O'NEIL|DED"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(servicio.Guardar(c.concepto), c.resultado) << c.nombre;
        EXPECT_EQ(conceptos(), c.filas) << c.nombre;
    }

    // The list by description; a code is found in it.
    servicio.AbrirLista();
    // Three concepts ordered by description; A1 (LIBRANZA) comes first, ahead of O'NEIL and
    // PRÉSTAMO EMPRESA.
    EXPECT_EQ(servicio.Lista().NumRegistros(), 3);
    EXPECT_EQ(servicio.Actual().codigo, QStringLiteral("A1"));
    // A successful Buscar moves Actual to the matching concept.
    EXPECT_TRUE(servicio.Buscar(QStringLiteral("C3")));
    EXPECT_EQ(servicio.Actual().descripcion, QStringLiteral("O'NEIL"));
    EXPECT_FALSE(servicio.Buscar(QStringLiteral("999")));

    // A concept in use keeps its type and stays.
    b.Ejecutar(QStringLiteral("INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL) "
                              "VALUES (6,0,2025,'1','007',100)"));
    // 007 counts as in use once a DETLIQUIDA row refers to it.
    EXPECT_TRUE(servicio.EnUso(QStringLiteral("007")));
    EXPECT_FALSE(servicio.EnUso(QStringLiteral("A1")));
    // The description of a concept in use changes, but its type stays DEV even though DED was
    // asked.
    EXPECT_EQ(servicio.Guardar({"007", "prestamo", "DED"}), ServicioCon::Resultado::Actualizado);
    EXPECT_EQ(conceptos().first(), QStringLiteral("007|PRESTAMO|DEV"));
    // Eliminar refuses a concept in use and removes one that is unused.
    EXPECT_FALSE(servicio.Eliminar(QStringLiteral("007")));
    EXPECT_TRUE(servicio.Eliminar(QStringLiteral("A1")));
    EXPECT_EQ(conceptos(), QStringList({"007|PRESTAMO|DEV", "C3|O'NEIL|DED"}));
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

void ComprobarTarifas(BaseCatalogos& b) {
    using Catalogos::ServicioTar;
    ServicioTar servicio(b.ini, b.sql, b.reloj);
    const auto tarifas = [&] {
        return b.Filas(QStringLiteral(
            "SELECT TAR_ORI,TAR_DES,TAR_VAL,TAR_ANT,TAR_NCO,TAR_NCD FROM TARIFAS ORDER BY TAR_ORI,TAR_DES"));
    };
    // A 60-character city name that must be stored cut to 50 characters.
    const QString largo = QString(60, QLatin1Char('X'));
    const Moneda m100 = Moneda::DesdeEntero(100), m40 = Moneda::DesdeEntero(40);
    EXPECT_EQ(servicio.Guardar({"11001", "05001", m100, Moneda(), "BOGOTÁ D.C.", "MEDELLÍN"}),
              ServicioTar::Resultado::Creada);
    // The route back is another rate; a long name is cut to 50 characters.
    EXPECT_EQ(
        servicio.Guardar({"05001", "11001", Moneda::DesdeDiezmilesimas(1005000), m40, largo, "BOGOTÁ D.C."}),
        ServicioTar::Resultado::Creada);
    // Same origin and destination as the first rate, so it is updated rather than created.
    EXPECT_EQ(servicio.Guardar({"11001", "05001", Moneda::DesdeEntero(120), m40, "BOGOTÁ", "MEDELLÍN"}),
              ServicioTar::Resultado::Actualizada);
    // One city both ends.
    EXPECT_EQ(servicio.Guardar({"11001", "11001", m100, Moneda(), "BOGOTÁ", "BOGOTÁ"}),
              ServicioTar::Resultado::Creada);
    // 1005000 ten-thousandths is 100.5, and the empty advance of the last rate shows as 0.
    const QStringList esperadas = {"05001|11001|100.5|40|" + QString(50, QLatin1Char('X')) + "|BOGOTÁ D.C.",
                                   "11001|05001|120|40|BOGOTÁ|MEDELLÍN", "11001|11001|100|0|BOGOTÁ|BOGOTÁ"};
    // Columns 2 and 3, the pay and the advance, are parsed and rewritten through Moneda so both
    // engines yield the same text.
    const auto normalizar = [](QStringList filas) {
        // The server gives NUMERIC with its scale.
        for (QString& f : filas) {
            QStringList c = f.split(QLatin1Char('|'));
            for (int i : {2, 3})
                c[i] = AMoneda(c[i]).ATexto();
            f = c.join(QLatin1Char('|'));
        }
        return filas;
    };
    EXPECT_EQ(normalizar(tarifas()), esperadas);

    // Refused before writing: no city, no pay, a negative advance.
    for (const Catalogos::Tarifa& t :
         std::vector<Catalogos::Tarifa>{{"", "05001", m100, Moneda(), "", "MEDELLÍN"},
                                        {"11001", "05001", Moneda(), Moneda(), "BOGOTÁ", "MEDELLÍN"},
                                        {"11001", "05001", m100, -m40, "BOGOTÁ", "MEDELLÍN"}}) {
        // Each invalid rate throws LlamadaInvalida, and the table is checked again afterwards to
        // show that nothing was written.
        try {
            servicio.Guardar(t);
            ADD_FAILURE() << t.origen.toStdString() << " " << t.valor.ATexto().toStdString();
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.Numero(), NumErr::LlamadaInvalida);
        }
    }
    EXPECT_EQ(normalizar(tarifas()), esperadas);

    // The list of one origin, a destination found in it.
    servicio.AbrirLista(QStringLiteral("11001"));
    // Only the two rates whose origin is 11001.
    EXPECT_EQ(servicio.Lista().NumRegistros(), 2);
    EXPECT_TRUE(servicio.Buscar(QStringLiteral("11001")));
    // Destination 11001 finds the one-city rate, whose pay is 100.
    EXPECT_EQ(servicio.Actual().valor, m100);
    EXPECT_FALSE(servicio.Buscar(QStringLiteral("76001")));
    // Without an origin the list holds all three rates.
    servicio.AbrirLista();
    EXPECT_EQ(servicio.Lista().NumRegistros(), 3);

    // Deleting writes its audit line; a route that is not there writes none.
    EXPECT_TRUE(
        servicio.Eliminar({"11001", "05001", {}, {}, "BOGOTÁ", "MEDELLÍN"}, QStringLiteral("PRUEBA")));
    // The same route deleted a second time returns false.
    EXPECT_FALSE(
        servicio.Eliminar({"11001", "05001", {}, {}, "BOGOTÁ", "MEDELLÍN"}, QStringLiteral("PRUEBA")));
    // The audit line holds the user, the clock's date, its time in 12-hour form and the two city
    // names.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT LOG_USU,LOG_FEC,LOG_HOR,LOG_OBS FROM LOG")),
              QStringList({"PRUEBA|2025-07-02|05:17 PM|ELIMINA RUTA:BOGOTÁ-MEDELLÍN"}));
    EXPECT_EQ(tarifas().size(), 2);
    // When the audit line cannot be written, the rate stays.
    b.Ejecutar(QStringLiteral("ALTER TABLE LOG RENAME TO LOG_X"));
    EXPECT_THROW(servicio.Eliminar({"11001", "11001", {}, {}, "BOGOTÁ", "BOGOTÁ"}, QStringLiteral("PRUEBA")),
                 ErrorEjecucion);
    EXPECT_EQ(tarifas().size(), 2);
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

void ComprobarUsuarios(BaseCatalogos& b) {
    using Catalogos::ServicioUsu;
    ServicioUsu servicio(b.ini, b.sql);
    // The stored password column of one user, or an empty string when no row matches.
    const auto hash = [&](const QString& id) {
        return b.Filas(QStringLiteral("SELECT USU_PWD FROM USUARIOS WHERE USU_ID='") + id + QLatin1Char('\''))
            .value(0);
    };
    servicio.Crear({"PRUEBA", "Usuario de prueba"}, QStringLiteral("Clave-1"));
    servicio.Crear({"OTRO", "Otro"}, QStringLiteral("Otra-1"));
    // User ids are compared without regard to case, so "otro" repeats OTRO; an empty password is
    // refused as well.
    EXPECT_THROW(servicio.Crear({"otro", "Repetido"}, QStringLiteral("x")), ErrorEjecucion);
    EXPECT_THROW(servicio.Crear({"SIN", "Sin clave"}, QString()), ErrorEjecucion);
    // Stored as a hash the login verifies, never as typed.
    EXPECT_NE(hash("PRUEBA"), QStringLiteral("Clave-1"));
    EXPECT_TRUE(hash("PRUEBA").startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(VerificarClave(hash("PRUEBA"), QStringLiteral("Clave-1")));
    EXPECT_EQ(servicio.Buscar(QStringLiteral("PRUEBA"))->nombre, QStringLiteral("Usuario de prueba"));
    EXPECT_FALSE(servicio.Buscar(QStringLiteral("NADIE")).has_value());

    // Renaming another user keeps his password; changing it is his alone.
    const QString otro = hash("OTRO");
    // The third argument is the acting user, and std::nullopt leaves the stored password
    // untouched.
    servicio.Actualizar({"OTRO", "Otro renombrado"}, std::nullopt, QStringLiteral("PRUEBA"));
    EXPECT_THROW(servicio.Actualizar({"OTRO", "Otro"}, QStringLiteral("Robada"), QStringLiteral("PRUEBA")),
                 ErrorEjecucion);
    // Trying to set another user's password threw and left that user's hash unchanged.
    EXPECT_EQ(hash("OTRO"), otro);
    EXPECT_EQ(servicio.Buscar(QStringLiteral("OTRO"))->nombre, QStringLiteral("Otro renombrado"));

    // The new password is accepted at the next login and the old one refused.
    servicio.Actualizar({"PRUEBA", "Usuario de prueba"}, QStringLiteral("Nueva-2"),
                        QStringLiteral("prueba "));
    // The acting user written as "prueba " with a trailing space still counts as PRUEBA, so
    // changing his own password is allowed.
    EXPECT_TRUE(VerificarClave(hash("PRUEBA"), QStringLiteral("Nueva-2")));
    EXPECT_FALSE(VerificarClave(hash("PRUEBA"), QStringLiteral("Clave-1")));
    // Updating a user who does not exist throws.
    EXPECT_THROW(servicio.Actualizar({"NADIE", "x"}, std::nullopt, QStringLiteral("PRUEBA")), ErrorEjecucion);

    // Nobody deletes himself.
    EXPECT_FALSE(servicio.Eliminar(QStringLiteral(" Prueba"), QStringLiteral("PRUEBA")));
    // A user who does not exist is not deleted and gives false.
    EXPECT_FALSE(servicio.Eliminar(QStringLiteral("NADIE"), QStringLiteral("PRUEBA")));
    EXPECT_TRUE(servicio.Eliminar(QStringLiteral("OTRO"), QStringLiteral("PRUEBA")));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT USU_ID FROM USUARIOS")), QStringList({"PRUEBA"}));
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

} // namespace

// Codes made only of digits are padded with zeros to three digits; any other text, including an
// empty one, comes back unchanged.
TEST(CodigoConcepto, LosNumerosSeRellenanConCeros) {
    const QLocale locale(QLocale::Spanish, QLocale::Colombia);
    const std::vector<std::pair<QString, QString>> casos = {
        {"7", "007"}, {"12", "012"}, {"123", "123"}, {"A1", "A1"}, {"a1", "a1"}, {"-", "-"}, {"", ""}};
    for (const auto& [texto, codigo] : casos)
        EXPECT_EQ(Catalogos::CodigoConcepto(texto, locale), codigo) << texto.toStdString();
}

// Each check runs once on the desktop engine and once on the test server.
TEST(ServicioCon, ConceptosEnElEscritorio) {
    BaseCatalogos b(false);
    ComprobarConceptos(b);
}

TEST(ServicioCon, ConceptosEnElServidor) {
    REQUIERE_POSTGRES();
    BaseCatalogos b(true);
    ComprobarConceptos(b);
}

TEST(ServicioTar, TarifasEnElEscritorio) {
    BaseCatalogos b(false);
    ComprobarTarifas(b);
}

TEST(ServicioTar, TarifasEnElServidor) {
    REQUIERE_POSTGRES();
    BaseCatalogos b(true);
    ComprobarTarifas(b);
}

TEST(ServicioUsu, UsuariosEnElEscritorio) {
    BaseCatalogos b(false);
    ComprobarUsuarios(b);
}

TEST(ServicioUsu, UsuariosEnElServidor) {
    REQUIERE_POSTGRES();
    BaseCatalogos b(true);
    ComprobarUsuarios(b);
}
