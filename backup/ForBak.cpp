/*
 * Runs the backup window. Copiar packs the program folder's databases into an archive, and
 * Restaurar puts them back from one; both go through Copias::Servicio. Each operation runs as a
 * chain of steps with an hourglass and reports progress when the data is large. The m_ocupada flag
 * is set for the whole operation. Because the progress label processes events, every button
 * handler and the window's close check look at that flag first. After a restore, the working date
 * is read again from the restored database and shown on the main window.
 */
#include "backup/ForBak.h"

#include "app/Ayudas.h"
#include "app/ForMain.h"
#include "app/ModCon.h"
#include "backup/ServicioCopias.h"
#include "common/ErrorEjecucion.h"
#include "common/Manejadores.h"
#include "data/RecordCursor.h"
#include "ui/Aplicacion.h"
#include "ui/Formato.h"
#include "ui/Teclas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// The tag value that marks the window as already set up. Activar checks it and Deactivate sets it.
const QString Preparada = QStringLiteral("F");
const QString Titulo = QStringLiteral("Copias de Seguridad");
const QString TituloRestaurar = QStringLiteral("Restaurar Copia");
const QString CrLf = QStringLiteral("\r\n");
// Below this many bytes an operation takes a moment: the hourglass says enough.
constexpr qint64 kTamanoConAvance = 32 * 1024 * 1024;

} // namespace

ForBak::ForBak(ModCon& con)
    : Ventana(con.App(), QStringLiteral("ForBak")), LbNom(Agregar<Etiqueta>(QStringLiteral("LbNom"))),
      TxtNom(Agregar<CajaTexto>(QStringLiteral("TxtNom"))), CmdExp(Agregar<Boton>(QStringLiteral("CmdExp"))),
      LbCop(Agregar<Etiqueta>(QStringLiteral("LbCop"))), TxtCop(Agregar<CajaTexto>(QStringLiteral("TxtCop"))),
      FlArc(Agregar<ListaArchivos>(QStringLiteral("FlArc"))),
      LbAvance(Agregar<Etiqueta>(QStringLiteral("LbAvance"))),
      CmdCop(Agregar<Boton>(QStringLiteral("CmdCop"))), CmdRes(Agregar<Boton>(QStringLiteral("CmdRes"))),
      CmdSal(Agregar<Boton>(QStringLiteral("CmdSal"))), m_con(con) {
    SetCaption(Titulo);
    EstiloDeTrabajo();

    LbNom.SetCaption(QStringLiteral("Copia:"));
    TxtNom.SetToolTip(QStringLiteral("Ruta y Nombre de la copia (*.arj)"));
    CmdExp.SetCaption(QStringLiteral("..."));
    CmdExp.SetToolTip(QStringLiteral("Buscar ruta"));
    LbCop.SetCaption(QStringLiteral("Bases de datos:"));
    TxtCop.SetText(QStringLiteral("*.mdb"));
    TxtCop.SetMaxLength(240);
    TxtCop.SetToolTip(QStringLiteral("Bases de datos a copiar [*.mdb-Todo]"));
    FlArc.SetPattern(QStringLiteral("*.mdb"));
    CmdCop.SetCaption(QStringLiteral("&Copiar"));
    CmdRes.SetCaption(QStringLiteral("&Restaurar"));
    CmdSal.SetCaption(QStringLiteral("&Salir"));
    CmdSal.SetCancel(true);

    // The archive's name across the top, the databases and their list below it.
    Disponer({
                 {LbNom, En(0, 0)},
                 {TxtNom, En(0, 1).Ancho(52)},
                 {CmdExp, En(0, 2).Ancho(4).Alinear(Ajuste::Izquierda)},
                 {LbCop, En(1, 0)},
                 {TxtCop, En(1, 1)},
                 {FlArc, En(2, 1).Alto(8)},
                 {LbAvance, En(3, 1)},
             })
        .EstirarColumna(1)
        .Pie({&CmdCop, &CmdRes, &CmdSal});
    NumerarTabulacion(*this);

    Activate = [this] { Activar(); };
    // Once the window has lost activation, it counts as set up even if Activar never got to its
    // last step, so the next activation keeps the fields as they are.
    Deactivate = [this] {
        if (Tag().isEmpty()) SetTag(Preparada);
    };
    QueryUnload = [this](bool& cancelar, MotivoCierre) {
        // A close request while a copy or restore runs is refused. Without this check, events
        // processed by MostrarAvance could destroy the window mid-operation.
        if (m_ocupada) cancelar = true;
    };
    TxtNom.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    TxtCop.GotFocus = [this] { m_con.SeleccionarTexto(*this); };
    // Enter is swallowed and moves the focus to the databases box, so it never reaches a default
    // button.
    TxtNom.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral(" "));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtCop.SetFocus(); });
    };
    TxtCop.KeyPress = [this](int& tecla) {
        tecla = m_con.FiltrarTecla(tecla, QStringLiteral(" "));
        if (tecla != Tecla::Enter) return;
        tecla = 0;
        // While a copy runs, CmdCop is disabled and Enter only clears the key.
        if (CmdCop.Enabled()) Reportando(m_con.Err(), CajaError::Reintentar, [this] { CmdCop.SetFocus(); });
    };
    FlArc.Click = [this] {
        // A clicked file replaces the pattern in TxtCop. A ListIndex below zero means no file is
        // selected.
        if (FlArc.ListIndex() >= 0) TxtCop.SetText(FlArc.FileName());
    };
    CmdExp.Click = [this] {
        // Each button checks m_ocupada because MostrarAvance and ProcesarEventos let clicks arrive
        // during a running operation.
        if (!m_ocupada) Explorar();
    };
    CmdCop.Click = [this] {
        if (!m_ocupada) Copiar();
    };
    CmdRes.Click = [this] {
        if (!m_ocupada) Restaurar();
    };
    CmdSal.Click = [this] {
        if (!m_ocupada) Salir();
    };
}

// The program folder with forward slashes and one trailing slash: "C:\Nomina" gives "C:/Nomina/".
// An empty setting stays empty, so paths built on it are relative to the current folder.
QString ForBak::CarpetaPrograma() const {
    QString dir = m_con.Ini().IniDirApp().trimmed();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

// The window sets itself up once; later activations keep what the user typed.
void ForBak::Activar() {
    if (Tag() == Preparada) return;
    // The second argument puts the normal pointer back whatever happens in the steps.
    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    // A window that could not set itself up goes.
    pasos.AlSalir([this] { Intentar([this] { Descargar(); }); });
    pasos.Ejecutar([this](Pasos::Paso paso) {
        const QString dir = CarpetaPrograma();
        paso([this] { SetMousePointer(Puntero::Reloj); });
        paso([&] {
            // An existing Backup folder is kept. Only a missing one that cannot be created stops
            // the setup.
            if (!QFileInfo(dir + QStringLiteral("Backup")).isDir() &&
                !QDir().mkpath(dir + QStringLiteral("Backup")))
                throw ErrorEjecucion(NumErr::RutaNoEncontrada,
                                     QStringLiteral("No se pudo crear la carpeta '%1Backup'").arg(dir),
                                     Titulo);
        });
        paso([&] {
            // The default archive name is Backup/Bk, then the current day in the ddmmyy format,
            // then ".arj", inside the program folder.
            TxtNom.SetText(dir + QStringLiteral("Backup/Bk") +
                           Formatear(m_con.Relojes().Hoy(), QStringLiteral("ddmmyy"), App().Locale()) +
                           QStringLiteral(".arj"));
        });
        paso([this] { TxtNom.SetFocus(); });
        paso([&] { FlArc.SetPath(dir); });
        paso([this] { SetTag(Preparada); });
        paso([this] { SetMousePointer(Puntero::Normal); });
    });
}

void ForBak::Explorar() {
    SoloReportar(m_con.Err(), [this] {
        const QString dir = CarpetaPrograma();
        const QString backup = dir + QStringLiteral("Backup");
        // The dialog opens in the Backup folder when it exists, and otherwise in the program
        // folder.
        const QString inicial = QFileInfo(backup).isDir() ? backup : dir;
        const std::optional<QString> elegido =
            App().Dialogos_().AbrirArchivo(QStringLiteral("Abrir Archivo"),
                                           QStringLiteral("Copias de Seguridad Arj  (*.arj)|*.Arj"), inicial);
        // A cancelled dialog gives no value and empties TxtNom.
        TxtNom.SetText(elegido.value_or(QString()));
        TxtNom.SetFocus();
    });
}

void ForBak::MostrarAvance(const QString& texto) {
    LbAvance.SetCaption(texto);
    // Processing events here lets the label repaint during a long operation. It also lets user
    // input through, which the m_ocupada checks hold back.
    App().ProcesarEventos();
}

void ForBak::Copiar() {
    // Nothing is done when the archive name does not pass ModCon's field check.
    if (!m_con.ValidarCampo(TxtNom.Text(), QString(), TxtNom.ToolTip(), &TxtNom)) return;
    ServicioMensajes& mensajes = App().Mensajes();
    const QString dir = CarpetaPrograma();
    // A name without a folder is taken in the program's folder, whatever the current one is.
    QString nombre = TxtNom.Text().trimmed();
    nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(nombre).isRelative()) nombre = dir + nombre;

    m_con.Sql().SepararRuta(nombre);
    const QString directorio = m_con.Sql().DirectorioRuta();
    QString archivo = m_con.Sql().ArchivoRuta();
    // The extension is compared without regard to case: "Bk01.ARJ" is kept as it is, and "mia"
    // becomes "mia.arj".
    if (!archivo.toUpper().endsWith(QLatin1String(".ARJ"))) archivo += QStringLiteral(".arj");
    // Asked for the name as typed and, since an existing archive would be replaced all the same,
    // for the name with ".arj" added.
    const QString final = directorio + archivo;
    const QString existente = QFileInfo::exists(nombre)  ? nombre
                              : QFileInfo::exists(final) ? final
                                                         : QString();
    if (!existente.isEmpty()) {
        const int r =
            mensajes.Mostrar(QStringLiteral("El archivo: ") + QDir::toNativeSeparators(existente) +
                                 QStringLiteral(" existe!") + CrLf + QStringLiteral("¿Quiere reemplazarlo?"),
                             Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2, Titulo);
        if (r != Msg::RespSi) {
            Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtNom.SetFocus(); });
            return;
        }
    }

    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    // Puts the window back to idle, as the last step also does, so a failed step does not leave it
    // busy with Copiar disabled.
    pasos.AlSalir([this] {
        m_ocupada = false;
        LbAvance.SetCaption({});
        CmdCop.SetEnabled(true);
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        paso([this] {
            SetMousePointer(Puntero::Reloj);
            CmdCop.SetEnabled(false);
            m_ocupada = true;
        });
        QString bases = TxtCop.Text().trimmed();
        // An empty box means every database of the program folder.
        if (bases.isEmpty()) bases = QStringLiteral("*.mdb");
        bases.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Only an existing file path is used as given. The default pattern, and any name or
        // pattern that is not an existing file, is looked up in the program folder: "nomina.mdb"
        // becomes dir + "nomina.mdb".
        if (bases.toUpper() == QLatin1String("*.MDB") || !QFileInfo(bases).isFile()) bases = dir + bases;
        bool hecha = false;
        paso([&] {
            Copias::Servicio servicio(m_con.Relojes(), dir);
            qint64 total = 0;
            for (const QString& b : servicio.ArchivosDe(bases))
                total += QFileInfo(b).size();
            // ArchivosDe throws here as it would inside ComprimirArchivos, so an empty match fails
            // before anything is written.
            if (total >= kTamanoConAvance) {
                QElapsedTimer reloj;
                reloj.start();
                servicio.SetAvance([&](Copias::Etapa etapa, qint64 hecho, qint64 de) {
                    // The label changes at most every 250 ms, and never with a zero total. For
                    // example, 48 MiB written of 64 MiB shows 75%.
                    if (reloj.elapsed() < 250 || de <= 0) return;
                    reloj.restart();
                    MostrarAvance(QStringLiteral("%1 %2%")
                                      .arg(etapa == Copias::Etapa::Copiando
                                               ? QStringLiteral("Copiando bases de datos...")
                                               : QStringLiteral("Guardando la copia..."))
                                      .arg(hecho * 100 / de));
                });
            }
            servicio.ComprimirArchivos(bases, directorio, archivo);
            // Set only when ComprimirArchivos returned without throwing, so the success message is
            // shown only then.
            hecha = true;
        });
        paso([this] { LbAvance.SetCaption({}); });
        if (hecha)
            paso([&] {
                mensajes.Mostrar(QStringLiteral("La copia de seguridad se realizó correctamente!"),
                                 Msg::Informacion, Titulo);
            });
        paso([this] {
            m_ocupada = false;
            SetMousePointer(Puntero::Normal);
            CmdCop.SetEnabled(true);
        });
    });
}

void ForBak::Restaurar() {
    if (!m_con.ValidarCampo(TxtNom.Text(), QString(), TxtNom.ToolTip(), &TxtNom)) return;
    ServicioMensajes& mensajes = App().Mensajes();
    const QString dir = CarpetaPrograma();
    QString ruta = TxtNom.Text().trimmed();
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(ruta).isRelative()) ruta = dir + ruta;
    // The restore stops, with focus back on the name, when ModCon reports that the archive path
    // does not exist.
    if (!m_con.Sql().ExisteRuta(ruta, QStringLiteral("No se puede hacer el proceso:RESTAURAR COPIA"), false,
                                true)) {
        Reportando(m_con.Err(), CajaError::Reintentar, [this] { TxtNom.SetFocus(); });
        return;
    }
    ruta = ResolverRutaSinMayusculas(ruta);
    // The archive's modification time is shown in the confirmation so the user can tell which copy
    // it is.
    const QString fecha = Formatear(QFileInfo(ruta).lastModified(),
                                    QStringLiteral("dddd, d mmm yyyy hh:mm AM/PM"), App().Locale());
    const int r = mensajes.Mostrar(
        QStringLiteral("Va a restaurar la copia de seguridad: ") + QDir::toNativeSeparators(ruta) + CrLf +
            QStringLiteral(" de Fecha :") + fecha + CrLf +
            QStringLiteral(" ADVERTENCIA!! Se reemplazarán todas las bases de datos del directorio : ") +
            QDir::toNativeSeparators(dir) + QStringLiteral(" !") + CrLf +
            QStringLiteral(
                " y si se han hecho modificaciones en los archivo después de haber creado esta copia , "
                "se perderán esos datos") +
            CrLf + QStringLiteral(" ¿ Está realmente seguro ?"),
        Msg::SiNoCancelar + Msg::Exclamacion + Msg::Boton2, TituloRestaurar);
    // Only an explicit Yes goes on: No and Cancel leave every database as it is.
    if (r != Msg::RespSi) return;

    Pasos pasos(m_con.Err(), [this] { SetMousePointer(Puntero::Normal); });
    pasos.AlSalir([this] {
        m_ocupada = false;
        LbAvance.SetCaption({});
        CmdRes.SetEnabled(true);
    });
    pasos.Ejecutar([&](Pasos::Paso paso) {
        // Lets the confirmation box finish closing and repainting before the hourglass appears.
        paso([this] { App().ProcesarEventos(); });
        paso([this] {
            SetMousePointer(Puntero::Reloj);
            CmdRes.SetEnabled(false);
            m_ocupada = true;
        });
        std::optional<Copias::Restauracion> hecha;
        std::optional<ErrorEjecucion> rechazo;
        paso([&] {
            Copias::Servicio servicio(m_con.Relojes(), dir);
            if (QFileInfo(ruta).size() >= kTamanoConAvance) {
                QElapsedTimer reloj;
                reloj.start();
                servicio.SetAvance([&](Copias::Etapa etapa, qint64 hecho, qint64 de) {
                    if (reloj.elapsed() < 250) return;
                    reloj.restart();
                    const QString texto = etapa == Copias::Etapa::Verificando
                                              ? QStringLiteral("Verificando la copia...")
                                          : etapa == Copias::Etapa::Reemplazando
                                              ? QStringLiteral("Reemplazando las bases de datos...")
                                              : QStringLiteral("Guardando las bases de datos actuales...");
                    // The verifying stage reports a total of -1, so it shows its text without a
                    // percentage. The other stages show one, such as "Reemplazando las bases de
                    // datos... 50%".
                    MostrarAvance(de > 0 ? QStringLiteral("%1 %2%").arg(texto).arg(hecho * 100 / de) : texto);
                });
            }
            // A refused archive is not a failure to retry: the user is told why nothing changed.
            try {
                hecha = servicio.ExtraerArchivos(ruta);
            } catch (const ErrorEjecucion& e) {
                // Only ErrorEjecucion is caught here. Any other exception leaves the step and is
                // handled as a failed step.
                rechazo = e;
            }
        });
        paso([this] { LbAvance.SetCaption({}); });
        if (hecha) {
            // The restored database may carry another working date, so it is read again before the
            // success message.
            paso([this] { ReleerFechaTrabajo(); });
            paso([&] {
                QString texto = QStringLiteral("Se restauraron las bases de datos: ") +
                                hecha->restauradas.join(QStringLiteral(", ")) + QLatin1Char('.');
                // copiaAnterior is empty when no database was there to replace.
                if (!hecha->copiaAnterior.isEmpty())
                    texto += CrLf + QStringLiteral("Las bases de datos reemplazadas se guardaron en: ") +
                             QDir::toNativeSeparators(hecha->copiaAnterior);
                mensajes.Mostrar(texto, Msg::Informacion, TituloRestaurar);
            });
        } else if (rechazo) {
            paso([&] {
                mensajes.Mostrar(QStringLiteral("No se restauró ninguna base de datos.") + CrLf +
                                     rechazo->Descripcion(),
                                 Msg::Exclamacion, TituloRestaurar);
            });
        }
        paso([this] {
            m_ocupada = false;
            SetMousePointer(Puntero::Normal);
            CmdRes.SetEnabled(true);
        });
    });
}

void ForBak::ReleerFechaTrabajo() {
    RecordCursor cursor;
    // Only the first row of PARAMETROS is used. With no row, the configuration and the main window
    // keep their date.
    cursor.AbrirConsulta(QStringLiteral("SELECT PAR_FEC FROM PARAMETROS"), m_con.Ini().IniCnnLiquida());
    if (cursor.FinDatos()) return;
    const QVariant valor = cursor.Campo(QStringLiteral("PAR_FEC"), false);
    cursor.Cerrar();
    const QDate fecha = valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime
                            ? valor.toDate()
                            : QDate::fromString(valor.toString().left(10), Qt::ISODate);
    if (!fecha.isValid()) return;
    m_con.Ini().SetIniFecha(fecha);
    // The main window is updated only when it exists. The configuration's date is set either way.
    ForMain* principal = App().SiExiste<ForMain>();
    if (!principal) return;
    Etiqueta& etiqueta = principal->LabFec;
    etiqueta.SetCaption(Formatear(fecha, QStringLiteral("Long Date"), App().Locale()));
    // Centres the label again for its new text: a main window 800 wide and a label 200 wide put
    // the label at 300.
    etiqueta.Mover(principal->Width() / 2 - etiqueta.Width() / 2, etiqueta.Top(), etiqueta.Width(),
                   etiqueta.Height());
}

void ForBak::Salir() {
    SetMousePointer(Puntero::Reloj);
    // The hourglass stays until ModCon has unloaded the window.
    m_con.Descargar(*this);
}
