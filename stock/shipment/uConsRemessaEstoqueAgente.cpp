/*
 * Runs two search screens over shipments, one for agents and one for collectors, on a shared base.
 * Each constructor registers its code edits through LigarParametro, and VerificarParametros later
 * walks that same list, so an edit bound there is also checked. A search then reads the edits into
 * a TParametrosConsRemessaAgente, turns it into SQL and binds, and gives both to Mostrar, which
 * opens the query, labels it and hands it on as the result. The detail buttons depend on that
 * result and on items of the main menu.
 */
#include "uConsRemessaEstoqueAgente.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uRemessaEstoqueAgente.h"
#include "uRemessaEstoqueCob.h"

#include <QAction>

namespace consRemessaAgente {

// Gives null while there is no main form, so callers test the pointer before asking whether the
// item is visible or enabled.
const QAction* itemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

bool temRemessa(const TFBaseConsRemessaEstoque& f)
{
    // The order matters: the pointer is tested before it is used, and Active before IsEmpty, so a
    // query not yet created or closed counts as no shipment.
    return f.QRemessa && f.QRemessa->Active() && !f.QRemessa->IsEmpty();
}

const QString SFuncionario = QStringLiteral("Funcionário não cadastrado ou indisponível: %s");

int funcionarioDoUsuario()
{
    // The session keeps the user id as text; toInt gives 0 when that text is not a number, and the
    // lookup then runs for user 0.
    return estoque::FuncionarioDoUsuario(DM->Connection, GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt())
        .Id;
}

} // namespace consRemessaAgente

TFBaseConsRemessaAgente::TFBaseConsRemessaAgente(QWidget* AOwner) : TFBaseConsRemessaEstoque(AOwner) {}

// One call makes three registrations: the lookup that fills Nome from Codigo, the entry in
// FCodigos, and the triple in FNomes that VerificarParametros goes through. An edit bound with
// LigarCodigo alone would work on screen but miss the check.
void TFBaseConsRemessaAgente::LigarParametro(TKyComboEdit* Codigo, TKyEdit* Nome, TKyLigacaoCodigo Ligacao,
                                             const QString& Mensagem)
{
    // Ligacao is moved from here, so it must not be read further down.
    LigarCodigo(Codigo, {Nome}, std::move(Ligacao));
    FCodigos.push_back(Codigo);
    FNomes.emplace_back(Codigo, Nome, Mensagem);
}

// Holds just the state and period part. The overrides start from this result and add their own
// codes and filters, so a parameter common to both screens belongs here.
TParametrosConsRemessaAgente TFBaseConsRemessaAgente::Parametros() const
{
    TParametrosConsRemessaAgente p;
    LerEstado(p);
    return p;
}

void TFBaseConsRemessaAgente::VerificarParametros()
{
    TFBaseConsRemessaEstoque::VerificarParametros();
    for (const auto& [codigo, nome, mensagem] : FNomes)
        ExigirCadastrado(codigo, nome, mensagem);
    // Parametros is virtual, so this checks the whole set of the derived screen; for a restricted
    // user that includes looking up his employee, which Consultar does again when it builds its
    // own set.
    VerificarEstado(Parametros());
}

void TFBaseConsRemessaAgente::Mostrar(const QString& Sql, const SqlBinds& Binds, const QStringList& Ocultos)
{
    auto q = KyOpenQuery(DM->Connection, Sql, Binds);
    // One list of captions and widths serves both screens, so a change here shows in the agent and
    // the collector grid alike.
    estoque::RotularCampos(*q,
                           {{"Id", "Id", 8},
                            {"Agencia", "Agência", 30},
                            {"AgenteOrigem", "Agente de origem", 40},
                            {"AgenteDestino", "Agente de destino", 40},
                            {"Origem", "Origem", 30},
                            {"Destino", "Destino", 30},
                            {"Cobrador", "Cobrador", 40},
                            {"DataRemessa", "Data emissão", 10},
                            {"HoraRemessa", "Hora emissão", 5, "hh:nn"},
                            {"DataRecebimento", "Data rec.", 10},
                            {"HoraRecebimento", "Hora rec.", 5, "hh:nn"},
                            {"UsuarioRecebimento", "Usuário rec.", 30},
                            {"DataEstorno", "Data estorno", 10},
                            {"HoraEstorno", "Hora estorno", 5, "hh:nn"},
                            {"UsuarioEstorno", "Usuário estorno", 20}},
                           true);
    // A hidden column stays in the dataset and can still be read: the agent screen hides Tipo, yet
    // its detail button needs the value.
    for (const QString& o : Ocultos)
        q->FieldByName(o).setVisible(false);
    // Ownership of the query passes on here and q is empty afterwards, so work on the fields has
    // to come before this. The controls are refreshed last, through the derived screen's
    // HabilitarControles, which looks at the result.
    MostrarResultado(std::move(q));
    HabilitarControles();
}

TFConsRemessaEstoqueAgente::TFConsRemessaEstoqueAgente(QWidget* AOwner) : TFBaseConsRemessaAgente(AOwner)
{
    setObjectName(QStringLiteral("FConsRemessaEstoqueAgente"));
    setWindowTitle(QStringLiteral("Consulta de remessas para agente"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .StrZero = 4,
                          .Into = &edtAgencia_Codigo},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        LinhasEstado(),
        LinhasCodigoNome({.Name = "edtAgenteOrigem_Codigo", .Caption = "Agente origem",
                          .Into = &edtAgenteOrigem_Codigo},
                         "edtAgenteOrigem_Nome", &edtAgenteOrigem_Nome),
        LinhasCodigoNome({.Name = "edtAgenteDestino_Codigo", .Caption = "Agente destino",
                          .Into = &edtAgenteDestino_Codigo},
                         "edtAgenteDestino_Nome", &edtAgenteDestino_Nome),
    })});
    // clang-format on
    for (TKyComboBox* c : {cbxConfirmada, cbxEstornada, cbxRecebida})
        c->setItemIndex(0);
    // Has to follow MontarPagina: the edit pointers are null until the page is built, and
    // LigarParametro stores their values, not references to the members.
    LigarParametro(edtAgencia_Codigo, edtAgencia_Nome, ligacaoCodigo::Agencia(true),
                   QStringLiteral("Agência não cadastrada ou indisponível: %s"));
    LigarParametro(edtAgenteOrigem_Codigo, edtAgenteOrigem_Nome, ligacaoCodigo::Funcionario(),
                   consRemessaAgente::SFuncionario);
    LigarParametro(edtAgenteDestino_Codigo, edtAgenteDestino_Nome, ligacaoCodigo::Funcionario(),
                   consRemessaAgente::SFuncionario);
    navRemessaItem->OnClick = [this](QObject*) { MostrarItens(SqlItensConsRemessaAgente()); };
    navRemessaDetalhe->OnClick = [this](QObject*) { navRemessaDetalheClick(); };
}

void TFConsRemessaEstoqueAgente::FormCreate()
{
    TFBaseConsRemessaAgente::FormCreate();
    edtAgencia_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgencia_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    // Code and name both come from the session as a matching pair, so the code is marked validated
    // by hand once both texts are in place.
    edtAgencia_Codigo->setValidated(true);
}

TParametrosConsRemessaAgente TFConsRemessaEstoqueAgente::Parametros() const
{
    TParametrosConsRemessaAgente p = TFBaseConsRemessaAgente::Parametros();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.AgenteOrigem_Codigo = edtAgenteOrigem_Codigo->Text().trimmed();
    p.AgenteDestino_Codigo = edtAgenteDestino_Codigo->Text().trimmed();
    // Only the shipments of the user's sectors, and those addressed to him, unless he is not
    // restricted.
    if (!DM->ActionList.Permitido("actNaoRestringirUsuario")) {
        // The filter is SQL text on the name Agencia.Id, so the query that receives it must know a
        // table by the name Agencia. Both restriction members keep their defaults for an
        // unrestricted user.
        p.FiltroSetorAgencia = DM->FiltroSetor(QStringLiteral("Agencia.Id"));
        p.Funcionario_Id = consRemessaAgente::funcionarioDoUsuario();
    }
    return p;
}

void TFConsRemessaEstoqueAgente::Consultar()
{
    SqlBinds binds;
    // binds is filled while the SQL is built and has to travel with that text; values from another
    // call would not match it.
    const QString sql = SqlConsRemessaAgente(Parametros(), binds);
    Mostrar(sql, binds, {QStringLiteral("Tipo")});
}

void TFConsRemessaEstoqueAgente::HabilitarControles()
{
    TFBaseConsRemessaAgente::HabilitarControles();
    // Only the presence of a row counts here. Which menu item is needed depends on the Tipo of the
    // current row, so DetalharRemessaAgente checks that on the click.
    navRemessaDetalhe->setEnabled(consRemessaAgente::temRemessa(*this));
}

void TFConsRemessaEstoqueAgente::navRemessaDetalheClick()
{
    if (!consRemessaAgente::temRemessa(*this))
        RaiseError(estoque::SNenhumRegistro);
    DetalharRemessaAgente(QRemessa->FieldByName("Tipo").AsString(), QRemessa->FieldByName("Id").AsInteger(),
                          consRemessaAgente::itemPrincipal);
}

TFConsRemessaEstoqueCob::TFConsRemessaEstoqueCob(QWidget* AOwner) : TFBaseConsRemessaAgente(AOwner)
{
    setObjectName(QStringLiteral("FConsRemessaEstoqueCob"));
    setWindowTitle(QStringLiteral("Consultar remessas para cobrador"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtOrigem_Codigo", .Caption = "Origem", .StrZero = 4, .Into = &edtOrigem_Codigo},
                         "edtOrigem_Nome", &edtOrigem_Nome),
        LinhasCodigoNome({.Name = "edtDestino_Codigo", .Caption = "Destino", .StrZero = 4,
                          .Into = &edtDestino_Codigo},
                         "edtDestino_Nome", &edtDestino_Nome),
        LinhasEstado(),
        LinhasCodigoNome({.Name = "edtCobrador_Codigo", .Caption = "Cobrador", .Into = &edtCobrador_Codigo},
                         "edtCobrador_Nome", &edtCobrador_Nome),
    })});
    // clang-format on
    for (TKyComboBox* c : {cbxConfirmada, cbxEstornada, cbxRecebida})
        c->setItemIndex(0);
    const QString secao = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
    // Origin and destination share one kind of lookup and one message; the %s in it leaves room
    // for the code that was refused.
    LigarParametro(edtOrigem_Codigo, edtOrigem_Nome, ligacaoCodigo::SecaoEstoque(true), secao);
    LigarParametro(edtDestino_Codigo, edtDestino_Nome, ligacaoCodigo::SecaoEstoque(true), secao);
    LigarParametro(edtCobrador_Codigo, edtCobrador_Nome, ligacaoCodigo::Funcionario(), consRemessaAgente::SFuncionario);
    navRemessaItem->OnClick = [this](QObject*) { MostrarItens(SqlItensConsRemessaCob()); };
    navRemessaDetalhe->OnClick = [this](QObject*) { navRemessaDetalheClick(); };
}

TParametrosConsRemessaAgente TFConsRemessaEstoqueCob::Parametros() const
{
    TParametrosConsRemessaAgente p = TFBaseConsRemessaAgente::Parametros();
    p.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    p.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    p.Cobrador_Codigo = edtCobrador_Codigo->Text().trimmed();
    if (!DM->ActionList.Permitido("actNaoRestringirUsuario")) {
        // Each end of the shipment gets its own sector filter, on the names Origem and Destino;
        // how the two combine is decided in SqlConsRemessaCob.
        p.FiltroSetorOrigem = DM->FiltroSetor(QStringLiteral("Origem.Id"));
        p.FiltroSetorDestino = DM->FiltroSetor(QStringLiteral("Destino.Id"));
        p.Funcionario_Id = consRemessaAgente::funcionarioDoUsuario();
    }
    return p;
}

void TFConsRemessaEstoqueCob::Consultar()
{
    SqlBinds binds;
    const QString sql = SqlConsRemessaCob(Parametros(), binds);
    // No column is hidden: collector shipments open on a single screen, so there is no Tipo to
    // carry along.
    Mostrar(sql, binds, {});
}

void TFConsRemessaEstoqueCob::HabilitarControles()
{
    TFBaseConsRemessaAgente::HabilitarControles();
    const QAction* emissao = consRemessaAgente::itemPrincipal("mniRemessaEstoqueCobEmissao");
    // A missing main form or a hidden menu item hides the button; a visible but disabled item
    // leaves it shown and greyed. Testing visivel first below also keeps a null emissao from being
    // dereferenced.
    const bool visivel = emissao && emissao->isVisible();
    navRemessaDetalhe->setVisible(visivel);
    navRemessaDetalhe->setEnabled(visivel && emissao->isEnabled() && consRemessaAgente::temRemessa(*this));
}

void TFConsRemessaEstoqueCob::navRemessaDetalheClick()
{
    if (!consRemessaAgente::temRemessa(*this))
        RaiseError(estoque::SNenhumRegistro);
    AbrirRemessaEstoqueCob(QRemessa->FieldByName("Id").AsInteger());
}

// Item is passed in as a function, so the permission rule does not depend on the main form itself.
// The check comes before any screen is opened, and a missing, hidden or disabled item is refused
// in the same way.
void DetalharRemessaAgente(const QString& Tipo, int Id, const std::function<const QAction*(const char*)>& Item)
{
    const TTelaRemessaAgente tela = TelaRemessaAgente(Tipo);
    const QAction* item = Item(tela.Item);
    if (!item || !item->isVisible() || !item->isEnabled())
        RaiseError(QStringLiteral("Usuário sem permissão para esta operação:\r") + QString::fromUtf8(tela.Legenda));
    // Two item names are matched and whatever else TelaRemessaAgente returns goes to the agent to
    // agency screen, so a new kind of shipment needs its own branch here.
    const QString t = QString::fromLatin1(tela.Item);
    if (t == QLatin1String("mniRemessaEstoqueAgenteEmissao"))
        AbrirRemessaEstoqueAgenciaAgente(Id);
    else if (t == QLatin1String("mniRemessaEstoqueAgenteTransf"))
        AbrirRemessaEstoqueAgenteAgente(Id);
    else
        AbrirRemessaEstoqueAgenteAgencia(Id);
}

TFConsRemessaEstoqueAgente* ExibirConsRemessaEstoqueAgente()
{
    return ShowForm<TFConsRemessaEstoqueAgente>(nullptr);
}

TFConsRemessaEstoqueCob* ExibirConsRemessaEstoqueCob()
{
    return ShowForm<TFConsRemessaEstoqueCob>(nullptr);
}
