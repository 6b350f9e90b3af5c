/*
 * Shows a rendered report in a non-modal preview dialog with page navigation, zoom, printing and
 * PDF or CSV export. The dialog shares ownership of the document and deletes itself when closed.
 * It paints the current page into an image whenever the page or zoom changes, or the size changes
 * in a fit mode. VistaPreviaQt::Mostrar only creates, shows and raises it.
 */
#include "qt/VistaPreviaQt.h"

#include "common/ErrorEjecucion.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

class DialogoVistaPrevia : public QDialog {
public:
    DialogoVistaPrevia(std::shared_ptr<const DocumentoInforme> documento, QWidget* padre)
        : QDialog(padre), m_doc(std::move(documento)) {
        // The dialog frees itself on close, and with it its share of the document, so Mostrar
        // keeps no pointer to it.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("VistaPrevia"));
        setWindowTitle(QStringLiteral("Vista previa - ") + m_doc->DePlantilla().titulo);

        auto* barra = new QHBoxLayout;
        const auto boton = [&](const QString& texto, const QString& nombre) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(nombre);
            // With auto-default off, a focused button does not become the default one, so Enter
            // does not press navigation or export buttons.
            b->setAutoDefault(false);
            barra->addWidget(b);
            return b;
        };
        m_anterior = boton(QStringLiteral("< &Anterior"), QStringLiteral("CmdAnterior"));
        m_siguiente = boton(QStringLiteral("&Siguiente >"), QStringLiteral("CmdSiguiente"));
        m_pagina = new QLabel(this);
        m_pagina->setObjectName(QStringLiteral("LabPagina"));
        barra->addWidget(m_pagina);
        m_zoom = new QComboBox(this);
        m_zoom->setObjectName(QStringLiteral("CboZoom"));
        m_zoom->addItems({QStringLiteral("Ancho de página"), QStringLiteral("Página entera"),
                          QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%")});
        barra->addWidget(m_zoom);
        barra->addStretch();
        auto* imprimir = boton(QStringLiteral("&Imprimir"), QStringLiteral("CmdImprimir"));
        auto* pdf = boton(QStringLiteral("Exportar &PDF"), QStringLiteral("CmdPdf"));
        auto* csv = boton(QStringLiteral("Exportar &CSV"), QStringLiteral("CmdCsv"));
        // The CSV button only appears when the document can produce CSV.
        csv->setVisible(m_doc->TieneCsv());
        auto* cerrar = boton(QStringLiteral("C&errar"), QStringLiteral("CmdCerrar"));

        m_area = new QScrollArea(this);
        m_area->setAlignment(Qt::AlignHCenter);
        m_area->setBackgroundRole(QPalette::Dark);
        m_hoja = new QLabel;
        m_hoja->setObjectName(QStringLiteral("Hoja"));
        m_area->setWidget(m_hoja);

        auto* todo = new QVBoxLayout(this);
        todo->addLayout(barra);
        todo->addWidget(m_area, 1);

        connect(m_anterior, &QPushButton::clicked, this, [this] { IrA(m_actual - 1); });
        connect(m_siguiente, &QPushButton::clicked, this, [this] { IrA(m_actual + 1); });
        // Changing the zoom repaints at once; indices 0 and 1 are the fit modes that Pintar
        // computes from the visible area.
        connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { Pintar(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
        connect(pdf, &QPushButton::clicked, this, [this] { Exportar(false); });
        connect(csv, &QPushButton::clicked, this, [this] { Exportar(true); });
        connect(cerrar, &QPushButton::clicked, this, &QDialog::close);

        // Most of the screen, so that a page reads without scrolling sideways.
        const QRect pantalla = (padre ? padre->screen() : QApplication::primaryScreen())->availableGeometry();
        // This gives 80% of the width and 90% of the height of the available screen, for example
        // 1536 × 972 on a 1920 × 1080 area.
        resize(int(pantalla.width() * 0.8), int(pantalla.height() * 0.9));
        // Sets up the first page and paints it before the dialog has its final size, which
        // showEvent corrects.
        IrA(0);
    }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // The real size is known only once the dialog is shown, so the fit modes are computed
        // again here.
        Pintar();
    }
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        // Only the two fit modes depend on the dialog's size; fixed percentages need no repaint.
        if (m_zoom->currentIndex() <= 1) Pintar();
    }

private:
    void IrA(int pagina) {
        // The page is clamped to the document's range. With no pages it stays 0 and both
        // navigation buttons end disabled.
        m_actual = std::clamp(pagina, 0, std::max(0, m_doc->NumPaginas() - 1));
        m_anterior->setEnabled(m_actual > 0);
        m_siguiente->setEnabled(m_actual + 1 < m_doc->NumPaginas());
        m_pagina->setText(QStringLiteral("Página %1 de %2").arg(m_actual + 1).arg(m_doc->NumPaginas()));
        Pintar();
        // Each newly shown page starts at its top.
        m_area->verticalScrollBar()->setValue(0);
    }

    // The page at the chosen zoom: a screen inch shows an inch of paper at 100%.
    void Pintar() {
        // This is the paper size in millimetres; dividing by 25.4 gives inches, so an A4 width of
        // 210 mm is about 8.27 in.
        const QSizeF mm = m_doc->Disposicion().fullRect(QPageLayout::Millimeter).size();
        const double pantalla = logicalDpiX();
        double dpi = pantalla;
        // The scroll area's own size: its viewport lags behind a resize.
        const QSize visible = m_area->size() - QSize(40, 40);
        // Fit to width: 1000 visible pixels over 8.27 in give about 121 dpi. Whole page takes the
        // smaller of the width fit and the height fit. Otherwise the caption without its '%' is
        // the percentage, so '150%' on a 96 dpi screen gives 144 dpi.
        switch (m_zoom->currentIndex()) {
        case 0:
            dpi = visible.width() / (mm.width() / 25.4);
            break;
        case 1:
            dpi = std::min(visible.width() / (mm.width() / 25.4), visible.height() / (mm.height() / 25.4));
            break;
        default:
            dpi = pantalla * m_zoom->currentText().chopped(1).toDouble() / 100.0;
        }
        // Keeps the image size bounded for tiny areas and for very large zooms.
        dpi = std::clamp(dpi, 20.0, 600.0);
        const qreal escala = devicePixelRatioF();
        // The image is sized in device pixels. With a pixel ratio of 2, a 121 dpi page gets 242
        // pixels per inch and is still shown at its logical size.
        QImage imagen(QSize(int(mm.width() / 25.4 * dpi * escala), int(mm.height() / 25.4 * dpi * escala)),
                      QImage::Format_RGB32);
        imagen.setDevicePixelRatio(escala);
        // The image then reports dpi × ratio as its resolution, matching the pixels actually
        // drawn.
        imagen.setDotsPerMeterX(int(dpi * escala / 0.0254));
        imagen.setDotsPerMeterY(int(dpi * escala / 0.0254));
        imagen.fill(Qt::white);
        {
            QPainter pintor(&imagen);
            pintor.setRenderHint(QPainter::Antialiasing);
            pintor.setRenderHint(QPainter::TextAntialiasing);
            // Undoes the painter's own scaling by the image's pixel ratio, so the page is drawn in
            // the image's raw pixels at the resolution set above.
            pintor.scale(1 / escala, 1 / escala);
            m_doc->PintarPagina(pintor, m_actual);
        }
        m_hoja->setPixmap(QPixmap::fromImage(imagen));
        // The label takes the image's size so the scroll area can scroll over the whole page.
        m_hoja->adjustSize();
    }

    void Imprimir() {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setPageLayout(m_doc->Disposicion());
        // Full-page mode puts the painter's origin at the paper's corner, matching the full
        // rectangle that the preview uses.
        impresora.setFullPage(true);
        impresora.setDocName(m_doc->DePlantilla().titulo);
        QPrintDialog dialogo(&impresora, this);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        if (dialogo.exec() != QDialog::Accepted) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QPainter pintor;
        bool bien = pintor.begin(&impresora);
        // The dialog's range is 1-based, with 0 meaning no range chosen. Pages 2 to 3 give desde 1
        // and hasta 3, printing indices 1 and 2; without a range every page prints. The loop also
        // stops at the document's last page.
        const int desde = impresora.fromPage() > 0 ? impresora.fromPage() - 1 : 0;
        const int hasta = impresora.toPage() > 0 ? impresora.toPage() : m_doc->NumPaginas();
        for (int i = desde; bien && i < std::min(hasta, m_doc->NumPaginas()); ++i) {
            // Every page after the first needs a new sheet. A failed begin or newPage stops the
            // loop and leads to the error box.
            if (i > desde) bien = impresora.newPage();
            m_doc->PintarPagina(pintor, i);
        }
        if (pintor.isActive()) pintor.end();
        QApplication::restoreOverrideCursor();
        if (!bien)
            QMessageBox::critical(this, QStringLiteral("Imprimir"),
                                  QStringLiteral("No se pudo imprimir el informe."));
    }

    void Exportar(bool csv) {
        const QString extension = csv ? QStringLiteral("csv") : QStringLiteral("pdf");
        // The suggested name is the template title with the extension; a cancelled dialog returns
        // an empty path.
        const QString ruta = QFileDialog::getSaveFileName(
            this, csv ? QStringLiteral("Exportar CSV") : QStringLiteral("Exportar PDF"),
            m_doc->DePlantilla().titulo + u'.' + extension,
            csv ? QStringLiteral("Hoja de cálculo (*.csv)") : QStringLiteral("Documento PDF (*.pdf)"));
        if (ruta.isEmpty()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            if (csv)
                m_doc->EscribirCsv(ruta);
            else
                m_doc->EscribirPdf(ruta);
            QApplication::restoreOverrideCursor();
        } catch (const ErrorEjecucion& e) {
            QApplication::restoreOverrideCursor();
            QMessageBox::critical(this, QStringLiteral("Error No. ") + QString::number(e.Numero()),
                                  e.Descripcion());
        }
    }

    std::shared_ptr<const DocumentoInforme> m_doc;
    int m_actual = 0;
    QPushButton* m_anterior = nullptr;
    QPushButton* m_siguiente = nullptr;
    QLabel* m_pagina = nullptr;
    QComboBox* m_zoom = nullptr;
    QScrollArea* m_area = nullptr;
    QLabel* m_hoja = nullptr;
};

} // namespace

void VistaPreviaQt::Mostrar(std::shared_ptr<const DocumentoInforme> documento) {
    // The dialog gets whatever parent the function returns at this moment, or none when no
    // function was given.
    auto* dialogo = new DialogoVistaPrevia(std::move(documento), m_padre ? m_padre() : nullptr);
    // It is shown without exec, so the preview does not block and several can be open at once.
    dialogo->show();
    dialogo->raise();
    dialogo->activateWindow();
}
