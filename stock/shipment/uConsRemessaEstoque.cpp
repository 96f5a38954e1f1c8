/*
 * Searches the shipments between stock points and opens the items or the details of the one
 * selected. Parametros reads the controls into one structure, from which Consultar builds the
 * statement and its binds before handing the opened query to MostrarResultado. VerificarParametros
 * checks the same controls, but Consultar does not call it itself. HabilitarControles runs again
 * after each result, because the details button depends on the result as well as on the main menu.
 */
#include "uConsRemessaEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRemessaEstoque.h"
#include "uCodigosEstoque.h"

#include <QAction>

namespace consRemessaEstoque {

// Null when there is no main form, so callers test the result before using it.
const QAction* itemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

} // namespace consRemessaEstoque

TFConsRemessaEstoque::TFConsRemessaEstoque(QWidget* AOwner) : TFBaseConsRemessaEstoque(AOwner)
{
    setObjectName(QStringLiteral("FConsRemessaEstoque"));
    setWindowTitle(QStringLiteral("Consultar remessas de estoque"));
    // Links a stock point's code to its name and adds the code to FCodigos, the list that also
    // takes the product's code below.
    const auto secao = [this](TKyComboEdit* codigo, TKyEdit* nome) {
        LigarCodigo(codigo, {nome}, ligacaoCodigo::SecaoEstoque(true));
        FCodigos.push_back(codigo);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtOrigem_Codigo", .Caption = "Origem", .StrZero = 4, .Into = &edtOrigem_Codigo},
                         "edtOrigem_Nome", &edtOrigem_Nome),
        LinhasCodigoNome({.Name = "edtDestino_Codigo", .Caption = "Destino", .StrZero = 4,
                          .Into = &edtDestino_Codigo},
                         "edtDestino_Nome", &edtDestino_Nome),
        LinhasEstado(),
        {{.Kind = ckGroup, .Name = "grpFiltroExtra", .Caption = " Filtro extra ", .Rows =
             LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                               .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                              "edtProduto_Descricao", &edtProduto_Descricao)}},
    })});
    // clang-format on
    for (TKyComboBox* c : {cbxConfirmada, cbxEstornada, cbxRecebida})
        c->setItemIndex(0);
    // These calls must follow MontarPagina, which fills the pointers: they are passed by value, so
    // an earlier call would link null controls.
    secao(edtOrigem_Codigo, edtOrigem_Nome);
    secao(edtDestino_Codigo, edtDestino_Nome);
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());
    FCodigos.push_back(edtProduto_Codigo);
    navRemessaItem->OnClick = [this](QObject*) { MostrarItens(SqlItensConsRemessa()); };
    navRemessaDetalhe->OnClick = [this](QObject*) { navRemessaDetalheClick(); };
}

void TFConsRemessaEstoque::HabilitarControles()
{
    TFBaseConsRemessaEstoque::HabilitarControles();
    const QAction* emissao = consRemessaEstoque::itemPrincipal("mniRemessaEstoqueEmissao");
    // The details button follows the menu item of the shipment screen: hidden when that item is
    // missing or hidden, shown but disabled when the item is disabled or the result has no rows.
    const bool visivel = emissao && emissao->isVisible();
    navRemessaDetalhe->setVisible(visivel);
    navRemessaDetalhe->setEnabled(visivel && emissao->isEnabled() && QRemessa && QRemessa->Active()
                                  && !QRemessa->IsEmpty());
}

TParametrosConsRemessa TFConsRemessaEstoque::Parametros() const
{
    TParametrosConsRemessa p;
    p.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    p.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    LerEstado(p);
    p.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    // Only the shipments that leave from or arrive at the user's sectors, unless the user is
    // not restricted.
    if (!DM->ActionList.Permitido("actNaoRestringirUsuario")) {
        // The filters name the aliases Origem and Destino, which the statement built by
        // SqlConsRemessa has to use. For an unrestricted user both keep their default value.
        p.FiltroSetorOrigem = DM->FiltroSetor(QStringLiteral("Origem.Id"));
        p.FiltroSetorDestino = DM->FiltroSetor(QStringLiteral("Destino.Id"));
    }
    return p;
}

void TFConsRemessaEstoque::VerificarParametros()
{
    // A typed code whose name is still empty was not resolved by its link, so it is refused here
    // with the focus of the error on that code. An empty code passes, and the product's code is
    // not part of this loop.
    TFBaseConsRemessaEstoque::VerificarParametros();
    for (auto [codigo, nome] :
         {std::pair{edtOrigem_Codigo, edtOrigem_Nome}, std::pair{edtDestino_Codigo, edtDestino_Nome}})
        if (!codigo->Text().trimmed().isEmpty() && nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                                 {codigo->Text().trimmed()});
    VerificarEstado(Parametros());
}

void TFConsRemessaEstoque::Consultar()
{
    SqlBinds binds;
    const QString sql = SqlConsRemessa(Parametros(), binds);
    // The query stays local until its columns are labelled, so an error while opening or labelling
    // it leaves the previous result in place.
    auto q = KyOpenQuery(DM->Connection, sql, binds);
    estoque::RotularCampos(*q, {{"Id", "Id", 8},
                                {"Origem", "Origem", 30},
                                {"Destino", "Destino", 30},
                                {"DataRemessa", "Data emissão", 10},
                                {"HoraRemessa", "Hora emissão", 5, "hh:nn"},
                                {"DataRecebimento", "Data rec.", 10},
                                {"HoraRecebimento", "Hora rec.", 5, "hh:nn"},
                                {"UsuarioRecebimento", "Usuário rec.", 30},
                                {"DataEstorno", "Data estorno", 10},
                                {"HoraEstorno", "Hora estorno", 5, "hh:nn"},
                                {"UsuarioEstorno", "Usuário estorno", 20}});
    // The column has to be in the statement's result even though it is not shown, since it is
    // looked up by name here.
    q->FieldByName("FiltroPorProduto").setVisible(false);
    // After the move q no longer holds the query; HabilitarControles comes next because it looks
    // at QRemessa to decide on the details button.
    MostrarResultado(std::move(q));
    HabilitarControles();
}

void TFConsRemessaEstoque::navRemessaDetalheClick()
{
    // The same conditions that disable the button are tested again, as this method is public and
    // can be called without it.
    if (!QRemessa || !QRemessa->Active() || QRemessa->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    AbrirRemessaEstoque(QRemessa->FieldByName("Id").AsInteger());
}

TFConsRemessaEstoque* ExibirConsRemessaEstoque()
{
    return ShowForm<TFConsRemessaEstoque>(nullptr);
}
