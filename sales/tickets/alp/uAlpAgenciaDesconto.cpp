/*
 * Shows the discounts of one voucher line in a modal, read-only grid with the navigator hidden.
 * The exported function sets Passagem_Id before it calls Preparar, which uses that id to describe
 * the dataset and then opens it; the form is shown last, with its rows loaded.
 */
#include "uAlpAgenciaDesconto.h"

#include "AlpDialogosDados.h"
#include "KywwDBNavigator.h"
#include "uLayoutPagina.h"

#include <memory>

TFAlpAgenciaDesconto::TFAlpAgenciaDesconto(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FAlpAgenciaDesconto"));
    setWindowTitle(QStringLiteral("ALP"));
    resize(400, 300);
    MontarPagina(this, {.Name = "pagMestre", .Title = "Descontos", .Subtitle = "Descontos da passagem"});
    navMestre->setVisible(false);
    Grid->setReadOnly(true);
}

void TFAlpAgenciaDesconto::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    DescreverDescontosPassagemAlp(*dsMestre, Passagem_Id);
    dsMestre->Open();
}

void ExibirAlpAgenciaDesconto(int AlpPassagem_Id)
{
    std::unique_ptr<TFAlpAgenciaDesconto> dlg(CreateForm<TFAlpAgenciaDesconto>());
    dlg->Passagem_Id = AlpPassagem_Id;
    dlg->Preparar();
    dlg->ShowModal();
}
