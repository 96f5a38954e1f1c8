#include "uBaseConsRemessaEstoque.h"

#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

TFBaseConsRemessaEstoque::TFBaseConsRemessaEstoque(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    resize(900, 560);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Parâmetros",
                        .Subtitle = "Informe os parâmetros e clique em Avançar.",
                        .VisibleButtons = {K::Back, K::Next, K::Cancel},
                        .EnabledButtons = {K::Next, K::Cancel}});
    dtsRemessa = new TKyDataSource(nullptr, this);
    dtsRemessa->setObjectName(QStringLiteral("dtsRemessa"));
    dtsRemessa->setAutoEdit(false);
    pagRemessa = MontarPagina(this, {.Name = "pagRemessa",
                                     .Title = "Remessas",
                                     .Subtitle = "Remessas conforme os parâmetros informados.",
                                     .VisibleButtons = {K::Back, K::Finish, K::Cancel},
                                     .EnabledButtons = {K::Back, K::Finish, K::Cancel},
                                     .Source = dtsRemessa,
                                     .Rows = {{.Kind = ckNavigator, .Name = "navRemessa", .Into = &navRemessa},
                                              {.Kind = ckGrid, .Name = "grdRemessa", .Into = &grdRemessa}}});
    for (int i = 0; i < navRemessa->ButtonCount(); ++i)
        navRemessa->Buttons(i)->setVisible(false);
    navRemessaAtualizar =
        BotaoNavegador(this, navRemessa, "navRemessaAtualizar", "Atualizar", QStyle::SP_BrowserReload);
    navRemessaAtualizar->setToolTip(QStringLiteral("Atualizar o conteúdo do dataset"));
    navRemessaAtualizar->OnClick = [this](QObject*) { Consultar(); };
    navRemessaItem = BotaoNavegador(this, navRemessa, "navRemessaItem", "Itens", QStyle::SP_FileDialogListView);
    navRemessaItem->setToolTip(QStringLiteral("Itens da remessa"));
    navRemessaDetalhe =
        BotaoNavegador(this, navRemessa, "navRemessaDetalhe", "Detalhes", QStyle::SP_FileDialogDetailedView);
    navRemessaDetalhe->setToolTip(QStringLiteral("Detalhes da remessa"));
    grdRemessa->setReadOnly(true);
    grdRemessa->OnDblClick = [this](TDBGrid&) { grdRemessaDblClick(); };
}

TFBaseConsRemessaEstoque::~TFBaseConsRemessaEstoque()
{
    dtsRemessa->setDataSet(nullptr);
}

void TFBaseConsRemessaEstoque::VerificarParametros()
{
    for (TKyEdit* e : FCodigos)
        e->Validate();
}

void TFBaseConsRemessaEstoque::grdRemessaDblClick()
{
    if (navRemessaDetalhe->isEnabled() && navRemessaDetalhe->isVisible() && navRemessaDetalhe->OnClick)
        navRemessaDetalhe->OnClick(navRemessaDetalhe);
}

void TFBaseConsRemessaEstoque::MostrarResultado(std::unique_ptr<TKyZReadOnlyQuery> Resultado)
{
    dtsRemessa->setDataSet(nullptr);
    QRemessa = std::move(Resultado);
    dtsRemessa->setDataSet(QRemessa.get());
}
