#pragma once

#include "catalogs/ServicioCon.h"
#include "catalogs/VentanaRegistro.h"

// The concepts catalog window: code, description and type of the other earnings and
// deductions of a settlement, on the shared record window; Catalogos::ServicioCon reads and
// writes them.
class ForCon : public VentanaRegistro {
public:
    explicit ForCon(ModCon& con);

    Etiqueta& LbCod;
    CajaTexto& TxtCod;
    Etiqueta& LbNom;
    CajaTexto& TxtNom;
    Etiqueta& LbTip;
    Lista& CboTip;

private:
    RecordCursor& Cursor() override { return m_servicio.Lista(); }
    void Preparar() override;
    void AbrirLista() override { m_servicio.AbrirLista(); }
    void MostrarActual() override;
    void FilaElegida(int fila) override;
    Control& PrimerCampo() override { return TxtCod; }

    void Editar();
    void Nuevo();
    void GuardarConcepto();
    void EliminarConcepto();
    void Imprimir();
    void LimpiarCampos();
    void AvisarRepetida();
    void RellenarCodigo();

    Catalogos::ServicioCon m_servicio;
};
