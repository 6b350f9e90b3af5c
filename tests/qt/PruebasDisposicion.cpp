// Every window of the program as the front end lays it out: it must fit small screens at
// large scales. Qt's logical pixels grow with the scale, so a window fits a 1366 x 768 screen
// at 150 % when its least size, with the window system's frame and title bar, fits 911 x 512
// logical pixels less a task bar.
#include "app/ForAce.h"
#include "app/ForIni.h"
#include "app/ForMain.h"
#include "app/ForPmt.h"
#include "app/ForPwd.h"
#include "app/ModCon.h"
#include "common/Reloj.h"
#include "qt/FrenteQt.h"
#include "qt/VistaVentanaQt.h"
#include "soporte/ProgramaPrueba.h"
#include "ui/Aplicacion.h"
#include "ventanas/Ventanas.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Programa {
    PruebaPrograma::CarpetaPrograma carpeta{PruebaPrograma::DatosArranque()};
    FrenteQt frente;
    RelojFijo reloj{QDateTime(QDate(2014, 3, 15), QTime(9, 30))};
    Aplicacion app{frente, frente, frente, QLocale(QLocale::Spanish, QLocale::Colombia)};
    ModCon con{app, reloj, carpeta.Dir()};

    Programa() {
        frente.SetAplicacion(&app);
        app.SetCarpeta(carpeta.Dir());
        RegistrarTodasLasVentanas(app, con);
        con.MainSinLogin(QStringLiteral("ADMIN"));
    }
};

// What a window system adds around a window (title bar and borders) and a task bar, in
// device pixels; and the screens the program must fit.
constexpr int BarraTitulo = 30, BordeVentana = 4, BarraTareas = 40;
struct Pantalla {
    int ancho, alto;
    double escala;
};
constexpr Pantalla Pantallas[] = {{1366, 768, 1.0}, {1366, 768, 1.25}, {1366, 768, 1.5}, {1024, 768, 1.0}};

} // namespace

TEST(DisposicionQt, CadaVentanaCabeEnLasPantallasPequenas) {
    Programa p;
    const std::function<Ventana*()> ventanas[] = {
        [&] { return &p.app.Formulario<ForPwd>(); },
        [&] { return &p.app.Formulario<ForPmt>(); },
        [&] { return &p.app.Formulario<ForMain>(); },
        [&] { return &p.app.Formulario<ForAce>(); },
        [&] { return &p.app.Formulario<ForIni>(); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForCie")); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForLiq")); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForCon")); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForTar")); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForUsu")); },
        [&] { return p.app.FormularioPorNombre(QStringLiteral("ForBak")); },
    };
    for (const auto& abrir : ventanas) {
        Ventana* v = abrir();
        ASSERT_TRUE(v);
        const QString nombre = v->Nombre();
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(v);
        QWidget* w = p.frente.Widget(v);
        ASSERT_TRUE(w);
        // The least size the window can take with nothing clipped: its layout's; a window
        // without one keeps its fixed size. On a small screen the front end shrinks a window
        // down to that.
        w->ensurePolished();
        for (QLayout* capa : w->findChildren<QLayout*>())
            capa->invalidate();
        for (QWidget* hijo : w->findChildren<QWidget*>())
            hijo->updateGeometry();
        const bool conCapa = p.frente.Vista(v)->Lienzo()->layout() != nullptr;
        const QSize minimo = conCapa ? w->minimumSizeHint() : w->minimumSize();
        for (const Pantalla& s : Pantallas) {
            SCOPED_TRACE(QStringLiteral("%1x%2 a %3").arg(s.ancho).arg(s.alto).arg(s.escala).toStdString());
            EXPECT_LE((minimo.width() + 2 * BordeVentana) * s.escala, s.ancho);
            EXPECT_LE((minimo.height() + BarraTitulo + BordeVentana) * s.escala, s.alto - BarraTareas);
        }
        // Shown at that size, every caption is whole and every box as wide as its layout asks.
        w->setFixedSize(minimo);
        w->show();
        qApp->processEvents();
        for (QLabel* etiqueta : w->findChildren<QLabel*>()) {
            if (etiqueta->objectName().isEmpty() || !etiqueta->isVisibleTo(w) || etiqueta->wordWrap() ||
                etiqueta->text().isEmpty())
                continue;
            SCOPED_TRACE(etiqueta->objectName().toStdString());
            EXPECT_GE(etiqueta->contentsRect().width(),
                      etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()));
        }
        for (QLineEdit* caja : w->findChildren<QLineEdit*>()) {
            if (!caja->isVisibleTo(w)) continue;
            SCOPED_TRACE(caja->objectName().toStdString());
            EXPECT_GE(caja->width(), caja->minimumWidth());
        }
        // LIQ_CAPTURAS names a folder for a picture of each window as drawn here.
        if (const QString carpeta = qEnvironmentVariable("LIQ_CAPTURAS"); !carpeta.isEmpty())
            w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        w->hide();
    }
}
