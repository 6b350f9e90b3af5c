// The catalogs' services without a window, on a real own database: an SQLite file in a
// temporary folder and, when the test server runs, a PostgreSQL database.
#include "catalogs/ServicioCon.h"
#include "common/ClsErr.h"
#include "common/ErrorEjecucion.h"
#include "common/Reloj.h"
#include "common/Valores.h"
#include "config/ClsIni.h"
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
    QTemporaryDir tmp;
    std::unique_ptr<BasePgTemporal> pg;
    MensajesDePrueba mensajes;
    ClsErr err{&mensajes};
    SqlBuilder sql{&mensajes};
    RelojFijo reloj{QDateTime(QDate(2025, 7, 2), QTime(17, 17, 42))};
    ClsIni ini{tmp.path() + QStringLiteral("/"), err, sql, mensajes, reloj};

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
        ini.GetCnnString();
        RecordCursor cursor;
        cursor.AbrirConexion(ini.IniCnnLiquida());
        CrearTablasLiquidacion(cursor);
        cursor.Cerrar();
    }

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

void ComprobarConceptos(BaseCatalogos& b) {
    using Catalogos::ServicioCon;
    ServicioCon servicio(b.ini, b.sql);
    const auto conceptos = [&] {
        return b.Filas(QStringLiteral("SELECT CON_COD,CON_DES,CON_TIP FROM CONCEPTOS ORDER BY CON_COD"));
    };
    struct Caso {
        const char* nombre;
        Catalogos::Concepto concepto;
        ServicioCon::Resultado resultado;
        QStringList filas;
    };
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
    EXPECT_EQ(servicio.Lista().NumRegistros(), 3);
    EXPECT_EQ(servicio.Actual().codigo, QStringLiteral("A1"));
    EXPECT_TRUE(servicio.Buscar(QStringLiteral("C3")));
    EXPECT_EQ(servicio.Actual().descripcion, QStringLiteral("O'NEIL"));
    EXPECT_FALSE(servicio.Buscar(QStringLiteral("999")));

    // A concept in use keeps its type and stays.
    b.Ejecutar(QStringLiteral("INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL) "
                              "VALUES (6,0,2025,'1','007',100)"));
    EXPECT_TRUE(servicio.EnUso(QStringLiteral("007")));
    EXPECT_FALSE(servicio.EnUso(QStringLiteral("A1")));
    EXPECT_EQ(servicio.Guardar({"007", "prestamo", "DED"}), ServicioCon::Resultado::Actualizado);
    EXPECT_EQ(conceptos().first(), QStringLiteral("007|PRESTAMO|DEV"));
    EXPECT_FALSE(servicio.Eliminar(QStringLiteral("007")));
    EXPECT_TRUE(servicio.Eliminar(QStringLiteral("A1")));
    EXPECT_EQ(conceptos(), QStringList({"007|PRESTAMO|DEV", "C3|O'NEIL|DED"}));
    EXPECT_TRUE(b.mensajes.cajas.isEmpty()) << "the service shows nothing";
}

} // namespace

TEST(CodigoConcepto, LosNumerosSeRellenanConCeros) {
    const QLocale locale(QLocale::Spanish, QLocale::Colombia);
    const std::vector<std::pair<QString, QString>> casos = {
        {"7", "007"}, {"12", "012"}, {"123", "123"}, {"A1", "A1"}, {"a1", "a1"}, {"-", "-"}, {"", ""}};
    for (const auto& [texto, codigo] : casos)
        EXPECT_EQ(Catalogos::CodigoConcepto(texto, locale), codigo) << texto.toStdString();
}

TEST(ServicioCon, ConceptosEnElEscritorio) {
    BaseCatalogos b(false);
    ComprobarConceptos(b);
}

TEST(ServicioCon, ConceptosEnElServidor) {
    REQUIERE_POSTGRES();
    BaseCatalogos b(true);
    ComprobarConceptos(b);
}
