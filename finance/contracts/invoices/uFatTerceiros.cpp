/*
 * Adapts the common invoice screen to two groups of contracts: third-party work, which here also
 * covers requisitioned tickets and partner sales, and requisitioned tickets alone. The base class
 * does the shared work; the overrides narrow the contract types in the searches, choose the type
 * passed to the generation dialog and pick the report numbers. Both screens let the base finish
 * its setup before they open dsMestre. The SQL conditions at the top go into the invoice searches,
 * and the narrower one is also the second screen's fixed filter.
 */
#include "uFatTerceiros.h"

#include "Contratos.h"
#include "KyDB.h"
#include "KyRadioDlg.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uGerarFaturaDlg.h"
#include "uLayoutPagina.h"

namespace fatTerceiros {

// Names the Contrato table directly, so it works only in queries that join the contract to the
// invoice.
const QString STiposTerceiros =
    QStringLiteral("Contrato.TipoContrato IN ('Terceiros', 'Passagem Requisitada', 'Vendas Parceiros')");
const QString SSomenteRequisitada = QStringLiteral("Contrato.TipoContrato = 'Passagem Requisitada'");

// The printed document chosen among two, each with its stored report; 0 when cancelled.
int escolherRelatorio(const QString& Titulo, const QString& Primeiro, int RelPrimeiro, const QString& Segundo,
                      int RelSegundo)
{
    int escolha = 0;
    // Both a closed dialog and a negative choice give 0, which the callers' if statements treat as
    // "print nothing". No report may therefore have the number 0.
    if (!TKyRadioDlg::ClassExecute(Titulo, {Primeiro, Segundo}, escolha) || escolha < 0)
        return 0;
    return escolha == 0 ? RelPrimeiro : RelSegundo;
}

} // namespace fatTerceiros

TFFatTerceiros::TFFatTerceiros(QWidget* AOwner) : TFBaseFat(AOwner)
{
    setObjectName(QStringLiteral("FFatTerceiros"));
    setWindowTitle(QStringLiteral("Faturamento para terceiros"));
    FiltroTerceiros = true;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = {
        {.Kind = ckEdit, .Name = "edtContrato_TaxaAgenciamento", .Field = "Contrato_TaxaAgenciamento",
         .Caption = "Tx. agenciamento", .Width = 12, .ReadOnly = true, .TabStop = false},
    }});
    // clang-format on
}

void TFFatTerceiros::FormCreate()
{
    TFBaseFat::FormCreate();
    dsMestre->Open();
}

void TFFatTerceiros::Preparar()
{
    TFBaseFat::Preparar();
    // Adds the contract's agency fee to the fields the base has prepared. The name must match the
    // Field of the edit built in the constructor; the value belongs to the contract, so it is
    // read-only here.
    dsMestre->Metadata().AddFields({
        {.FieldName = "Contrato_TaxaAgenciamento",
         .Origin = "Contrato.TaxaAgenciamento",
         .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Tx. agenciamento",
         .Flags = ffReadOnly},
    });
}

void TFFatTerceiros::mniGerarFaturasClick()
{
    ExecutarGerarFaturaDlg(this, STipoTerceiros);
}

void TFFatTerceiros::mniImprimirClick()
{
    // Choice 0 prints report 179 and choice 1 report 81; a cancelled dialog yields 0 and skips
    // Imprimir.
    if (const int rel =
            fatTerceiros::escolherRelatorio(QStringLiteral("Impressão"), QStringLiteral("Imprimir como fatura"), 179,
                                            QStringLiteral("Imprimir como cobrança"), 81))
        Imprimir(rel);
}

void TFFatTerceiros::edtContrato_NumeroButtonClick()
{
    TContrato c;
    if (!GetBusca().Contrato(c, QStringList{STipoPassagemRequisitada, STipoTerceiros, STipoVendasParceiros},
                             SContratoAprovado))
        return;
    // The record must be in edit mode before the contract's data is written to it. An insert or
    // edit already under way is kept.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    PreencherContrato(c.Id);
}

void TFFatTerceiros::navMestreLocalizarClick()
{
    TFatura f;
    // Shows the chosen invoice by filtering on its Id, so the screen then holds that single
    // record.
    if (GetBusca().Fatura(f, fatTerceiros::STiposTerceiros))
        Filtrar(dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(f.Id));
}

TFFatRequisitada::TFFatRequisitada(QWidget* AOwner) : TFBaseFat(AOwner)
{
    setObjectName(QStringLiteral("FFatRequisitada"));
    setWindowTitle(QStringLiteral("Faturamento de passagens requisitadas"));
    TipoContrato = STipoPassagemRequisitada;
}

void TFFatRequisitada::FormCreate()
{
    TFBaseFat::FormCreate();
    dsMestre->Open();
}

void TFFatRequisitada::Preparar()
{
    TFBaseFat::Preparar();
    // A constant filter keeps other contract types off this screen, including when a search
    // applies its own filter on top.
    dsMestre->Metadata().setConstFilter(fatTerceiros::SSomenteRequisitada);
}

void TFFatRequisitada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseFat::AssistenteActivePageChanging(ToPage);
    // Placed after the base handler so that this screen has the last word on the button whenever
    // the items page is entered.
    if (ToPage == pagItens)
        btnCancelarRequisicao->setVisible(false);
}

void TFFatRequisitada::mniGerarFaturasClick()
{
    ExecutarGerarFaturaDlg(this, STipoPassagemRequisitada);
}

void TFFatRequisitada::mniImprimirClick()
{
    if (const int rel = fatTerceiros::escolherRelatorio(QStringLiteral("Escolha um tipo de impressão"),
                                                        QStringLiteral("&Fatura detalhada"), 55,
                                                        QStringLiteral("&Fatura resumida"), 184))
        Imprimir(rel);
}

void TFFatRequisitada::edtContrato_NumeroButtonClick()
{
    TContrato c;
    // Only requisitioned-ticket contracts are offered here, while the third-party screen accepts
    // three types. An abandoned search leaves the invoice untouched.
    if (!GetBusca().Contrato(c, STipoPassagemRequisitada, SContratoAprovado))
        return;
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    PreencherContrato(c.Id);
}

void TFFatRequisitada::navMestreLocalizarClick()
{
    TFatura f;
    // The search carries the same condition as the screen's fixed filter, so an invoice picked
    // here can also be displayed.
    if (GetBusca().Fatura(f, fatTerceiros::SSomenteRequisitada))
        Filtrar(dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(f.Id));
}

TFFatTerceiros* ExibirFatTerceiros()
{
    return ShowForm<TFFatTerceiros>(nullptr);
}

TFFatRequisitada* ExibirFatRequisitada()
{
    return ShowForm<TFFatRequisitada>(nullptr);
}
