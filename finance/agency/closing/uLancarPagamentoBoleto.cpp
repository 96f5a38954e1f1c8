/*
 * Records payments against the boleto of one closing. Abrir creates the payments object and binds
 * its header to the read-only fields and its payments to the grid and navigator. Confirming posts
 * the row being typed, asks a question and, on Yes, sets the flag that the calling function
 * returns. Rows are posted as the user works, so the confirmation does not save them as a batch.
 */
#include "uLancarPagamentoBoleto.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "PagamentoBoleto.h"
#include "uLayoutPagina.h"

#include <memory>

TFLancarPagamentoBoleto::TFLancarPagamentoBoleto(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FLancarPagamentoBoleto"));
    setWindowTitle(QStringLiteral("Lançar pagamento do boleto"));
    resize(760, 460);
    dtsCabecalho = new TKyDataSource(nullptr, this);
    dtsCabecalho->setObjectName(QStringLiteral("dtsCabecalho"));
    dtsCabecalho->setAutoEdit(false);
    dtsPagamento = new TKyDataSource(nullptr, this);
    dtsPagamento->setObjectName(QStringLiteral("dtsPagamento"));
    // Each of these fields names the header source itself, because the page's own source is the
    // payments one, meant for the navigator and the grid.
    const auto leitura = [this](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Field = campo,
                            .Caption = rotulo,
                            .LabelPos = poLeftCenter,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Source = dtsCabecalho};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Lançar pagamento do boleto",
        .Subtitle = "Informe os pagamentos do boleto e clique em Confirmar.", .Source = dtsPagamento, .Rows = {
            leitura("edtEmpresa", "Empresa", "Empresa:", 0, false),
            leitura("edtAgencia", "Agencia", "Agência:", 0, false),
            leitura("edtValorBoleto", "ValorDoBoleto", "Valor boleto:", 14, false),
            leitura("edtVencimento", "DataVencimento", "Vencimento:", 12, true),
            {.Kind = ckNavigator, .Name = "navPagamento",
             .Buttons = {nbsInsert, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navPagamento},
            {.Kind = ckGrid, .Name = "grdPagamento", .Hint = "Pressione SHIFT+F3 para localizar",
             .Into = &grdPagamento},
        }});
    // clang-format on
    grdPagamento->setExOptions(grdPagamento->ExOptions() >> dgAllowDelete);
    // Needs the grid created by MontarPagina. Rows cannot be deleted on this screen: the grid
    // option is removed and the navigator has no delete button.
    grdPagamento->SetPickList(QStringLiteral("FormaPagamento"), FormasPagamentoBoleto());
    Assistente->button(K::Finish)->setText(QStringLiteral("Confirmar"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("Fechar"));
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Keeps the wizard from finishing by itself, so the dialog stays open if the user answers
        // No or the post raises an error.
        parar = true;
        ConfirmarOperacao();
    };
}

void TFLancarPagamentoBoleto::Abrir(int FechamentoParceiro_Id)
{
    MovimentoFinanceiroGlobus_Id = FechamentoParceiro_Id;
    // Uses the main connection, as payments are written here. Date and time are read once, so
    // every payment entered in this session works from the same values.
    FPagamentos = new TPagamentosBoleto(DM->Connection, FechamentoParceiro_Id, TDateTime::today(),
                                        DM->Seccionamento_DataHora(), this);
    FPagamentos->Abrir();
    dtsCabecalho->setDataSet(FPagamentos->Cabecalho);
    dtsPagamento->setDataSet(FPagamentos->Pagamentos);
}

void TFLancarPagamentoBoleto::ConfirmarOperacao()
{
    if (!FPagamentos)
        return;
    TKyZDataSet& pagamentos = *FPagamentos->Pagamentos;
    // Posted before the question is built, so that the row still being typed is part of what
    // Pergunta looks at. Answering No does not undo this post.
    if (pagamentos.State() == TDataSetState::dsInsert || pagamentos.State() == TDataSetState::dsEdit)
        pagamentos.Post();
    // No is the default button, so a hasty Enter does not confirm.
    if (MessageDlgDef(FPagamentos->Pergunta(), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    FLancouPag = true;
    setModalResult(mrOk);
}

bool LancarPagamentoBoleto(int FechamentoParceiro_Id)
{
    std::unique_ptr<TFLancarPagamentoBoleto> dlg(CreateForm<TFLancarPagamentoBoleto>());
    dlg->Abrir(FechamentoParceiro_Id);
    dlg->ShowModal();
    // The flag is read before the dialog is destroyed. False means only that the user did not
    // confirm; payments already posted are not undone here.
    return dlg->FLancouPag;
}
