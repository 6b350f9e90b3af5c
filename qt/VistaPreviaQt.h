#pragma once

#include "reports/ReportPrinter.h"

#include <functional>

class QWidget;

// The print preview of the program: each report opens a window with its pages (navigation and
// zoom), "Imprimir" through the system's print dialog, "Exportar PDF" and, when the template
// names its columns, "Exportar CSV". The windows close themselves; several may be open.
class VistaPreviaQt : public DestinoInforme {
public:
    // padre: the window the preview belongs to (the active one), may give null.
    explicit VistaPreviaQt(std::function<QWidget*()> padre) : m_padre(std::move(padre)) {}
    void Mostrar(std::shared_ptr<const DocumentoInforme> documento) override;

private:
    std::function<QWidget*()> m_padre;
};
