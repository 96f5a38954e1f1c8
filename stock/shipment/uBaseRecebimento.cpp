/*
 * Runs the steps a receipt wizard goes through: choose the receiving stock point, pick one of its
 * shipments, then work on that shipment's items. The constructor builds the first two pages and
 * the source of the third; the subclass must then call MontarPaginaItens, because the page changes
 * and double click use pagItem. AssistenteActivePageChanging drives the loading by calling the
 * subclass's AtualizarRemessas and CarregarItens. RemessaAtual ties the pages together: it reads
 * the chosen shipment from QRemessa and gives 0 when there is none, which keeps the items page
 * disabled.
 */
#include "uBaseRecebimento.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "uCodigosEstoque.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

TFBaseRecebimento::TFBaseRecebimento(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    resize(780, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = LinhasCodigoNome({.Name = "edtSeccDestino_Codigo", .Caption = "Destino", .StrZero = 4,
                                  .Into = &edtSeccDestino_Codigo},
                                 "edtSeccDestino_Nome", &edtSeccDestino_Nome)});
    // clang-format on
    LigarCodigo(edtSeccDestino_Codigo, {edtSeccDestino_Nome}, ligacaoCodigo::SecaoEstoque(true));

    dtsRemessa = new TKyDataSource(nullptr, this);
    dtsRemessa->setObjectName(QStringLiteral("dtsRemessa"));
    dtsRemessa->setAutoEdit(false);
    pagRemessa =
        MontarPagina(this, {.Name = "pagRemessa",
                            .Title = "Remessas",
                            .Subtitle = "Selecione a remessa desejada e clique em Avançar para fazer o recebimento.",
                            .VisibleButtons = {K::Back, K::Next, K::Cancel},
                            .EnabledButtons = {K::Back, K::Next, K::Cancel},
                            .Source = dtsRemessa,
                            .Rows = {{.Kind = ckNavigator, .Name = "navRemessa", .Into = &navRemessa},
                                     {.Kind = ckGrid, .Name = "grdRemessa", .Into = &grdRemessa}}});
    // Runs before "Atualizar" is added, so the loop hides the navigator's own buttons and not that
    // one.
    for (int i = 0; i < navRemessa->ButtonCount(); ++i)
        navRemessa->Buttons(i)->setVisible(false);
    navRemessaAtualizar = BotaoNavegador(navRemessa, {.Name = "navRemessaAtualizar",
                                                      .Caption = "Atualizar",
                                                      .Icon = QStyle::SP_BrowserReload,
                                                      .OnClick = [this] { AtualizarRemessas(); }});
    grdRemessa->setReadOnly(true);
    grdRemessa->OnDblClick = [this](TDBGrid&) {
        // Without a current shipment, as on an empty list, the double click does nothing.
        if (RemessaAtual() != 0)
            Assistente->setActivePage(pagItem);
    };
    // Must precede MontarPaginaItens, which hands dtsItem to the items page as its source.
    dtsItem = FontePagina(this, "Item", cdsItem, false);
}

// Placed where the query's type is complete, as the unique_ptr in QRemessa requires.
TFBaseRecebimento::~TFBaseRecebimento() = default;

WizardPage* TFBaseRecebimento::MontarPaginaItens(std::vector<TKyLayoutRow> Linhas)
{
    using K = TKyJvWizardButtonKind;
    // The rows must fill navItem and grdItem through their Into pointers, since both are used
    // right after the page is built. There is no Next button: this is the wizard's last step, and
    // receiving is done from the navigator.
    pagItem = MontarPagina(this, {.Name = "pagItem",
                                  .Title = "Itens",
                                  .Subtitle = "Itens da remessa",
                                  .VisibleButtons = {K::Back, K::Cancel},
                                  .EnabledButtons = {K::Back, K::Cancel},
                                  .Source = dtsItem,
                                  .Rows = std::move(Linhas)});
    for (int i = 0; i < navItem->ButtonCount(); ++i)
        navItem->Buttons(i)->setVisible(false);
    navItemAtualizar = BotaoNavegador(navItem, {.Name = "navItemAtualizar",
                                                .Caption = "Atualizar",
                                                .Icon = QStyle::SP_BrowserReload,
                                                .OnClick = [this] { CarregarItens(); }});
    navItemReceber = BotaoNavegador(navItem, {.Name = "navItemReceber",
                                              .Caption = "Receber",
                                              .Icon = QStyle::SP_DialogApplyButton,
                                              .OnClick = [this] { navItemReceberClick(); }});
    grdItem->setReadOnly(true);
    return pagItem;
}

void TFBaseRecebimento::FormCreate()
{
    TFBaseAssMap::FormCreate();
    edtSeccDestino_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtSeccDestino_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    // Marks the session's code as already checked, after both texts are in place, since code and
    // name come from the session together.
    edtSeccDestino_Codigo->setValidated(true);
}

void TFBaseRecebimento::HabilitarPaginas()
{
    TFBaseAssMap::HabilitarPaginas();
    // pagItem is used without a test, so the subclass must have built it before the pages are
    // first enabled.
    pagItem->setPageEnabled(RemessaAtual() != 0);
}

void TFBaseRecebimento::VerificarParametros()
{
    // The look-up must run first, because the tests below judge its outcome: a blank code is
    // refused as missing, and a code with no name as unknown. For instance, "0012" with an empty
    // name raises "Seccionamento não cadastrado ou indisponível: 0012".
    edtSeccDestino_Codigo->Validate();
    const QString codigo = edtSeccDestino_Codigo->Text().trimmed();
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtSeccDestino_Codigo->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Destino")});
    if (edtSeccDestino_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSeccDestino_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {codigo});
}

// Returns 0 for a list that was not read, is closed or has no rows, so callers need a single test
// before using the Id.
int TFBaseRecebimento::RemessaAtual() const
{
    if (!QRemessa || !QRemessa->Active() || QRemessa->IsEmpty())
        return 0;
    return QRemessa->FieldByName("Id").AsInteger();
}

void TFBaseRecebimento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // activePage is still the page being left here, while ToPage is the one being entered. The
    // branches exclude each other, so leaving the parameters checks them and lists the shipments
    // but does not load items.
    if (Assistente->activePage() == pagMestre) {
        VerificarParametros();
        AtualizarRemessas();
    } else if (ToPage == pagItem)
        CarregarItens();
    else if (ToPage == pagMestre) {
        // Detached before the query is destroyed, so that the source does not keep a dangling
        // dataset. RemessaAtual gives 0 from then on.
        dtsRemessa->setDataSet(nullptr);
        QRemessa.reset();
    }
}
