/*
 * Runs the dialog that fills one validity's coefficients with the adjusted values of another. The
 * preview dataset cds is what its steps share: FormCreate gives it columns, the calculate handler
 * empties it and refills it from CoeficientesReajustados, and closing with Ok copies its rows into
 * the calling form's dsCoeficiente. ExecutarGerarCoeficienteTarifarioDlg has to set the calling
 * form before ShowModal, because FormShow, the calculation and the close all read from it.
 */
#include "uGerarCoeficienteTarifarioDlg.h"

#include "DataModule.h"
#include "KyAmpulheta.h"
#include "KyDBClient.h"
#include "KyListaColunas.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "VigenciasTarifa.h"
#include "uCadVigenciaTarifa.h"

#include <memory>

namespace {

// The preview's fields that go as they are into a coefficient.
const char* const CamposCoeficiente[] = {"VeiculoPoderConcedente_Id", "TipoVeiculo_Id", "TipoVeiculo_Descricao",
                                         "PisoPoderConcedente_Id",    "TipoPiso_Id",    "TipoPiso_Descricao"};

// One list serves both directions: Criar makes the fields of cds from it and Preencher fills them
// through the member pointers. The id columns are hidden but must stay, since FormCloseQuery reads
// them by name.
const TKyColunasLista<TCoeficienteReajustado> colunasCoeficiente{
    {"VeiculoPoderConcedente_Id", ftInteger, 0, nullptr, 0, &TCoeficienteReajustado::VeiculoPoderConcedente_Id,
     coOculto},
    {"TipoVeiculo_Id", ftInteger, 0, nullptr, 0, &TCoeficienteReajustado::TipoVeiculo_Id, coOculto},
    {"TipoVeiculo_Descricao", ftString, 30, "Tipo de veículo", 25, &TCoeficienteReajustado::TipoVeiculo_Descricao},
    {"PisoPoderConcedente_Id", ftInteger, 0, nullptr, 0, &TCoeficienteReajustado::PisoPoderConcedente_Id, coOculto},
    {"TipoPiso_Id", ftInteger, 0, nullptr, 0, &TCoeficienteReajustado::TipoPiso_Id, coOculto},
    {"TipoPiso_Descricao", ftString, 30, "Tipo de piso", 25, &TCoeficienteReajustado::TipoPiso_Descricao},
    {"ValorAtual", ftFloat, 0, "Atual", 0, &TCoeficienteReajustado::ValorAtual, {}, "0.000000"},
    {"ValorReajustado", ftFloat, 0, "Reajustado", 0, &TCoeficienteReajustado::ValorReajustado, {}, "0.000000"},
};

} // namespace

TFGerarCoeficienteTarifarioDlg::TFGerarCoeficienteTarifarioDlg(QWidget* AOwner) : TFBaseGeraCoeficienteTarifaDlg(AOwner)
{
    setObjectName(QStringLiteral("FGerarCoeficienteTarifarioDlg"));
    CalcularClick = [this] { btnCalcularClick(); };
}

void TFGerarCoeficienteTarifarioDlg::FormCreate()
{
    TFBaseGeraCoeficienteTarifaDlg::FormCreate();
    AtualizarControles();
    colunasCoeficiente.Criar(*cds);
}

void TFGerarCoeficienteTarifarioDlg::FormShow()
{
    TFBaseGeraCoeficienteTarifaDlg::FormShow();
    Iniciar(FFormVigenciaTarifa->dsMestre->FieldByName("PoderConcedente_Descricao").AsString(),
            FFormVigenciaTarifa->PoderConcedente_Id());
}

void TFGerarCoeficienteTarifarioDlg::btnCalcularClick()
{
    // Validation comes before the preview is emptied, so a percentage that raises an error leaves
    // the rows already on screen.
    edtReajuste->Validate();
    cds->EmptyDataSet();
    // Refreshed once while empty and again when filled: if the calculation throws in between, the
    // controls already match an empty preview.
    AtualizarControles();
    const std::vector<TCoeficienteReajustado> coeficientes = CoeficientesReajustados(
        DM->Connection, FFormVigenciaTarifa->PoderConcedente_Id(), VigenciaTarifa_Id(), edtReajuste->AsFloat());
    colunasCoeficiente.Preencher(*cds, coeficientes);
    AtualizarControles();
}

void TFGerarCoeficienteTarifarioDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseGeraCoeficienteTarifaDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TKyZDataSet& destino = *FFormVigenciaTarifa->dsCoeficiente;
    TAmpulheta ampulheta;
    // Tells the catch block whether a row was posted; without one there is nothing in the grid to
    // read again.
    bool gravou = false;
    try {
        DisabledControls quietoPrevia(*cds);
        DisabledControls quietoDestino(destino);
        // Declared last, so it is destroyed first: on an error the transaction has ended before
        // the catch block refreshes the destination.
        SqlTransaction tx(*destino.Connection());
        for (cds->First(); !cds->Eof(); cds->Next()) {
            destino.Append();
            for (const char* campo : CamposCoeficiente)
                destino.ForceValue(QString::fromLatin1(campo), cds->FieldByName(campo).Value());
            // The adjusted value becomes the stored Valor; ValorAtual is for display and is not
            // copied.
            destino.ForceValue(QStringLiteral("Valor"), cds->FieldByName("ValorReajustado").Value());
            destino.Post();
            gravou = true;
        }
        cds->First();
        destino.First();
        tx.commit();
    } catch (...) {
        // The transaction took back what was posted: the grid shows again what is stored.
        if (destino.IsEditing())
            destino.Cancel();
        if (gravou)
            destino.RefreshAll();
        throw;
    }
}

void ExecutarGerarCoeficienteTarifarioDlg(TFCadVigenciaTarifa* Form)
{
    std::unique_ptr<TFGerarCoeficienteTarifarioDlg> dlg(CreateForm<TFGerarCoeficienteTarifarioDlg>());
    dlg->setFormVigenciaTarifa(Form);
    dlg->ShowModal();
}
