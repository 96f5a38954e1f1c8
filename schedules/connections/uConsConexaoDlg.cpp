/*
 * Lets the user filter schedule connections on one wizard page and work on the matching rows,
 * marked one by one, on the next. Entering the list page validates the filters, packs them into a
 * parameter struct, runs the query and copies its rows into an in-memory dataset owned by the
 * shared marked-list helper. The bulk operations share one path: collect marked ids, ask for
 * consent and password, hand the ids to a database routine, refresh the grid, and raise an error
 * if the routine returns no ids. The dataset must be created before its fields are used, so
 * FormShow and CarregarConexoes both call Preparar while it is inactive.
 */
#include "uConsConexaoDlg.h"

#include "ConsultaConexao.h"
#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uBusca.h"
#include "uConexaoSql.h"
#include "uConfSenhaDlg.h"
#include "uConsHorarioAlvos.h"
#include "uLayoutPagina.h"
#include "uListaMarcada.h"
#include "uHorarioConexaoSituacaoDlg.h"
#include "uControlesRotulados.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace consConexaoDlg {

// Raised in two situations: when none of the marked rows is in the state an operation needs, and
// when the database routine returns an empty list of ids.
const QString SNenhumDisponivel = QStringLiteral("Nenhum registro disponível para esta operação.");
const QString SCadastro = QStringLiteral("TFCadHorarioConexao");
// Shared by the row background and the legend, so the two cannot drift apart.
const QColor CorMatriz(192, 220, 192);

// "Sim" 1, "Não" 0, empty -1.
int SimNao(const TKyComboBox* c)
{
    const QString t = c->Text();
    if (t == QStringLiteral("Sim"))
        return 1;
    if (t == QStringLiteral("Não"))
        return 0;
    // Any text other than the two captions also ends here, so the result depends on the combo
    // items being spelled exactly so, accent included.
    return -1;
}

// Dataset fields in the order of the query's columns: preencher pairs them by position, so a
// column added to or moved in the queries must be matched here. Marcada is absent because it holds
// the user's mark and has no source column.
const char* const Campos[] = {"Id",         "Linha",     "Descricao", "Horario",
                              "DataSaida",  "HoraSaida", "Matriz",    "HorarioConexao_Id_Matriz",
                              "Confirmada", "Situacao"};

// Tells whether the details can be opened in the registry. With false it asks for a registered
// service and a visible menu item, which decides whether the button is shown; with true the menu
// item must also be enabled, which decides whether it can be clicked. Without a main form the item
// is null and the answer is false.
bool Cadastro(bool habilitado)
{
    const QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadHorarioConexao")) : nullptr;
    return TServico<TExibirCadastroFiltrado>::Registrado(SCadastro) && item && item->isVisible()
           && (!habilitado || item->isEnabled());
}

} // namespace consConexaoDlg

// Builds the parameters page, the marked list and the options menu in code. MontarControles fills
// the edit pointers through .Into and the list fills the button pointers, so none of them can be
// used before its own block has run.
TFConsConexaoDlg::TFConsConexaoDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsConexaoDlg"));
    setWindowTitle(QStringLiteral("Consulta de conexão"));
    resize(760, 500);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(
        QStringLiteral("Informe os parâmetros para a consulta. Parâmetros não informados serão ignorados."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
            .Codigo = {.Caption = "Linha inicial", .MaxLength = 5,
                       .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }},
            .Horario = {.Name = "edtHorario", .Into = &edtHorario}}),
        {{.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Beside = true,
          .Default = TDateTime::today(), .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
          .Default = TDateTime::today(), .Into = &edtDataFinal},
         LinhaSimNao({.Name = "cbxConfirmada", .Caption = "Confirmada?", .Width = 10, .Into = &cbxConfirmada}, true),
         LinhaSimNao({.Name = "cbxMatriz", .Caption = "Matriz?", .Width = 10, .Beside = true, .Into = &cbxMatriz},
                     true)},
        LinhasCodigoNome({.Name = "edtConexao_Id", .Caption = "Matriz",
                          .OnButtonClick = [this](QObject*) {
                              // The lookup is limited to confirmed matrices, the same condition
                              // edtConexao_IdValidate puts in its query, so a pick from here is
                              // one the validation accepts.
                              THorarioConexao c;
                              if (!GetBusca().HorarioConexao(
                                      c, QStringLiteral(" HorarioConexao.Confirmado AND HorarioConexao.Matriz")))
                                  return;
                              edtConexao_Id->setAsInteger(c.Id);
                              // Validating at once fills the description and departure boxes,
                              // which are written nowhere else.
                              edtConexao_Id->Validate();
                          },
                          .OnValidate = [this](QObject*) { edtConexao_IdValidate(); }, .Into = &edtConexao_Id},
                         "edtConexao_Descricao", &edtConexao_Descricao),
        {{.Name = "edtConexao_DataSaida", .Caption = "Data saída", .Width = 12, .ReadOnly = true, .TabStop = false,
          .Into = &edtConexao_DataSaida},
         {.Name = "edtConexao_HoraSaida", .Caption = "Hora saída", .Width = 12, .Beside = true, .ReadOnly = true,
          .TabStop = false, .Into = &edtConexao_HoraSaida}},
    }));
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());

    // clang-format off
    FLista = new TKyListaMarcada(this, {.Pagina = "pagConexao", .Titulo = "Conexões",
        .Subtitulo = "Todas as conexões programadas conforme os parâmetros informados.", .Dados = "Conexao",
        .Contagem = "%1 conexões",
        .Legenda = [](QWidget* pai) {
            return LegendaCor(pai, consConexaoDlg::CorMatriz, QStringLiteral("Conexão matriz"));
        },
        .Botoes = {
            {"btnAtualizar", "Atualizar", "Atualizar conexões", [this] { CarregarConexoes(); }, &btnAtualizar},
            {"btnDetalhes", "Detalhes", "Detalhes da conexão", [this] { btnDetalhesClick(); }, &btnDetalhes},
            {"btnTodas", "Todas", "Marcar todas", [this] { MarcarTodas(true); }, &btnTodas},
            {"btnNenhuma", "Nenhuma", "Desmarcar todas", [this] { MarcarTodas(false); }, &btnNenhuma},
            {"btnConfirmar", "Confirmar", "Confirmar as conexões marcadas", [this] { btnConfirmarClick(); },
             &btnConfirmar},
            {"btnMenu", "Menu", "Mais opções", [this] { btnMenuClick(); }, &btnMenu},
        },
        // A connection of no matrix is a matrix.
        .Fundo = [this](int linha, QColor& fundo) {
            // Testing for null is enough because preencher stores a matrix id of zero or less as
            // null.
            if (cdsConexao->ViewValue(linha, cdsConexao->FieldByName("HorarioConexao_Id_Matriz")).isNull())
                fundo = consConexaoDlg::CorMatriz;
        },
        .AoClicarDuasVezes = [this] { btnDetalhesClick(); }, .AoMudar = [this] { HabilitarBotoes(); }});
    // clang-format on
    pagConexao = FLista->Pagina;
    // These objects were created by the list helper; the members are shortcuts to the same
    // instances, kept so the rest of the form can reach them directly.
    cdsConexao = FLista->Dados;
    dtsConexao = FLista->Fonte;
    grdConexao = FLista->Grade;
    lblRodape = FLista->Rodape;

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Creates a menu entry and ties it to a member function, so adding an operation takes one line
    // and a handler.
    const auto item = [this](const char* nome, const char* texto, void (TFConsConexaoDlg::*acao)()) {
        QAction* a = popMenu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        // The member pointer is captured by value because the connection outlives this
        // constructor, while the parameter does not.
        KyConnect(a, &QAction::triggered, this, [this, acao] { (this->*acao)(); });
        return a;
    };
    mniAlterarSituacao = item("mniAlterarSituacao", "Alterar a situação", &TFConsConexaoDlg::mniAlterarSituacaoClick);
    popMenu->addSeparator();
    mniVoltarPendente = item("mniVoltarPendente", "Voltar pendente", &TFConsConexaoDlg::mniVoltarPendenteClick);
    mniExcluir = item("mniExcluir", "Excluir", &TFConsConexaoDlg::mniExcluirClick);
}

void TFConsConexaoDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsConexao->Active())
        Preparar();
    HabilitarBotoes();
}

// Creates the columns of the in-memory list. Marcada is the one column without coSomenteLeitura,
// so the mark is all the user can edit in the grid.
void TFConsConexaoDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    FLista->Preparar([this] {
        cdsConexao->Criar({
            {"Marcada", ftBoolean, 0, " ", 3},
            {"Id", ftInteger, 0, "Id", 8, coSomenteLeitura},
            {"Linha", ftString, 5, "Linha", 6, coSomenteLeitura},
            {"Descricao", ftString, 50, "Descrição", 30, coSomenteLeitura},
            {"Horario", ftTime, 0, "Horário", 5, coSomenteLeitura},
            {"DataSaida", ftDate, 0, "Data saída", 10, coSomenteLeitura},
            {"HoraSaida", ftTime, 0, "Hora saída", 5, coSomenteLeitura},
            {"Matriz", ftBoolean, 0, "Matriz", 3, coOculto | coSomenteLeitura},
            {"HorarioConexao_Id_Matriz", ftInteger, 0, "Matriz", 10, coSomenteLeitura},
            {"Confirmada", ftBoolean, 0, "Confirmada", 3, coSomenteLeitura},
            {"Situacao", ftString, 10, "Situação", 0, coSomenteLeitura},
        });
        cdsConexao->FieldByName("Horario").setDisplayFormat(QStringLiteral("hh:nn"));
        cdsConexao->FieldByName("HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
        // Changes the displayed text and leaves the stored boolean alone. A null shows as blank,
        // so an unknown state is not read as "Não".
        cdsConexao->FieldByName("Confirmada").OnGetText = [](Field& f, QString& Text, bool) {
            Text = f.IsNull() ? QString() : f.AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
        };
        // Orders by departure date, then time: a row leaving on the 5th at 22:00 comes before one
        // leaving on the 6th at 08:00.
        cdsConexao->setIndexFieldNames(QStringLiteral("DataSaida;HoraSaida"));
    });
}

// Does not raise for an unknown code. It leaves the description empty instead, and
// ValidarParametros later takes a filled code with an empty description as an unregistered line.
void TFConsConexaoDlg::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text().trimmed();
    edtLinha_Descricao->setText(cod.isEmpty() ? QString() : DM->Linha_Descricao(cod));
}

// Clears the three dependent boxes before checking anything, so a rejected id cannot keep the
// details of the previous one. A blank id is accepted and means that no matrix was chosen.
void TFConsConexaoDlg::edtConexao_IdValidate()
{
    edtConexao_Descricao->setText(QString());
    edtConexao_DataSaida->setText(QString());
    edtConexao_HoraSaida->setText(QString());
    const QString texto = edtConexao_Id->Text().trimmed();
    if (texto.isEmpty())
        return;
    bool numero = false;
    // Text that is not a number, such as "12a", leaves numero false and is looked up as id 0, so
    // it ends in the same error as an unknown id provided no connection has id 0.
    const int id = texto.toInt(&numero);
    using namespace conexaosql;
    // The three placeholders take SQL expressions built by the conexaosql helpers, while the id
    // typed by the user travels as a bound parameter.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT %1 AS Descricao, %2 AS DataSaida, %3 AS HoraSaida FROM HorarioConexao"
                                        " WHERE HorarioConexao.Id = :Id AND HorarioConexao.Confirmado <> 0"
                                        " AND HorarioConexao.Matriz <> 0")
                             .arg(Trecho(), PrimeiroTrecho(QStringLiteral("Viagem.DataSaida")),
                                  PrimeiroTrecho(QStringLiteral("Viagem.HoraSaida"))),
                         {{"Id", numero ? id : 0}});
    if (q->IsEmpty())
        RaiseControlErrorFmt(edtConexao_Id->Editor(), QStringLiteral("Conexão não cadastrada ou indisponível: %s"),
                             {Variant(texto)});
    edtConexao_Descricao->setText(q->FieldByName("Descricao").AsString());
    // A missing date or time leaves its box blank, as cleared above, instead of showing a zero
    // date or midnight.
    if (!q->FieldByName("DataSaida").IsNull())
        edtConexao_DataSaida->setAsDate(q->FieldByName("DataSaida").AsDateTime());
    if (!q->FieldByName("HoraSaida").IsNull())
        edtConexao_HoraSaida->setText(
            q->FieldByName("HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")));
}

// Raises on the first invalid parameter and returns normally when the query may run. The fields'
// own validations go first because the checks below read what they fill in, such as the line
// description.
void TFConsConexaoDlg::ValidarParametros()
{
    // The casts give the braced list a single element type; without them the combo edits and plain
    // edits would not deduce to one list.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtHorario), edtDataInicial,
                       edtDataFinal, static_cast<TKyEdit*>(edtConexao_Id)})
        e->Validate();
    if (!edtLinha_Codigo->Text().trimmed().isEmpty() && edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(QStringLiteral("Linha inicial"))});
    // The period is checked when both ends are filled; one open end is allowed. Equal dates pass
    // and mean a single day: the 10th to the 10th is accepted, the 10th to the 9th is refused.
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Copies the query's current row into the dataset's current row, by position through Campos. Both
// the full load and the refresh of marked rows use it, so their queries must return the same
// columns. Values go through ForceValue because the destination columns are declared read-only.
void TFConsConexaoDlg::preencher(const TKyZReadOnlyQuery& q)
{
    for (int i = 0; i < int(std::size(consConexaoDlg::Campos)); ++i) {
        const Field& origem = q.FieldAt(i);
        Field& destino = cdsConexao->FieldByName(QLatin1String(consConexaoDlg::Campos[i]));
        // A matrix id of zero or less becomes null, which is what the row colouring tests for.
        // Flags arrive as integers and are stored as booleans: 0 gives false, 1 or any other
        // number gives true.
        if (origem.IsNull()
            || (destino.FieldName() == QLatin1String("HorarioConexao_Id_Matriz") && origem.AsInteger() <= 0))
            cdsConexao->ForceValue(destino.FieldName(), Variant::null());
        else if (destino.DataType() == ftBoolean)
            cdsConexao->ForceValue(destino.FieldName(), Variant(origem.AsInteger() != 0));
        else
            cdsConexao->ForceValue(destino.FieldName(), origem.Value());
    }
}

// Rebuilds the whole list from the parameters page. The footer is cleared before validation, so an
// invalid parameter does not leave an old count on screen.
void TFConsConexaoDlg::CarregarConexoes()
{
    lblRodape->setText(QString());
    ValidarParametros();
    if (!cdsConexao->Active())
        Preparar();
    TParametrosConsConexao p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // The flag is kept apart from the value so that a typed 00:00 is still a filter and differs
    // from an empty box. The two dates below follow the same pattern.
    p.ComHorario = !edtHorario->Text().trimmed().isEmpty();
    if (p.ComHorario)
        p.Horario = edtHorario->AsTime();
    p.ComDataInicial = !edtDataInicial->IsNull();
    if (p.ComDataInicial)
        p.DataInicial = edtDataInicial->AsDate();
    p.ComDataFinal = !edtDataFinal->IsNull();
    if (p.ComDataFinal)
        p.DataFinal = edtDataFinal->AsDate();
    // SimNao gives -1 for a blank combo, which keeps "not informed" apart from an explicit "Não",
    // passed as 0.
    p.Matriz = consConexaoDlg::SimNao(cbxMatriz);
    p.Confirmada = consConexaoDlg::SimNao(cbxConfirmada);
    // A blank matrix box is passed as 0.
    p.Matriz_Id = edtConexao_Id->Text().trimmed().isEmpty() ? 0 : edtConexao_Id->AsInteger();

    auto q = AbrirConsultaConexoes(DM->Connection, p);
    FLista->Carregar(*q, [this](const TKyZReadOnlyQuery& l) { preencher(l); });
}

void TFConsConexaoDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loads when the list page is entered from another page, so the rows reflect the parameters as
    // they stand at that moment.
    if (ToPage == pagConexao && Assistente->activePage() != pagConexao)
        CarregarConexoes();
}

// The details button is hidden when the registry is not on offer, and greyed when it is but is
// disabled or there is no row to open. An empty list also disables confirming.
void TFConsConexaoDlg::HabilitarBotoes()
{
    const bool atual = cdsConexao->Active() && !cdsConexao->IsEmpty();
    btnDetalhes->setVisible(consConexaoDlg::Cadastro(false));
    btnDetalhes->setEnabled(consConexaoDlg::Cadastro(true) && atual);
    btnConfirmar->setEnabled(atual);
}

void TFConsConexaoDlg::MarcarTodas(bool Marcar)
{
    FLista->MarcarTodas(Marcar);
}

QList<int> TFConsConexaoDlg::ListaMarcadas(int Confirmada) const
{
    return FLista->Marcadas(Confirmada);
}

void TFConsConexaoDlg::AtualizarMarcadas()
{
    // Reads back just the marked ids and fills them through preencher. The operations that keep
    // their rows use this; deletion reloads the list instead.
    FLista->AtualizarMarcadas([](const QList<int>& ids) { return AbrirConexoesPorId(DM->Connection, ids); },
                              [this](const TKyZReadOnlyQuery& l) { preencher(l); }, false);
}

void TFConsConexaoDlg::btnDetalhesClick()
{
    // A double click on the grid arrives here without passing through the button, so the button's
    // state is brought up to date and then used as the permission check for both routes.
    HabilitarBotoes();
    if (!btnDetalhes->isVisible() || !btnDetalhes->isEnabled())
        return;
    TServico<TExibirCadastroFiltrado>::Obter(consConexaoDlg::SCadastro)
        .Exibir(QStringLiteral("HorarioConexao.Id = ") + QString::number(cdsConexao->FieldByName("Id").AsInteger()));
}

void TFConsConexaoDlg::btnMenuClick()
{
    // Opens the menu under the button with their right edges aligned. With a button 80 wide and a
    // menu 200 wide, x is -120, so the menu extends to the left.
    popMenu->popup(btnMenu->mapToGlobal(QPoint(btnMenu->width() - popMenu->sizeHint().width(), btnMenu->height())));
}

bool TFConsConexaoDlg::Perguntar(const QString& Pergunta)
{
    // Any result other than Yes counts as a refusal, and the password is requested only after a
    // Yes.
    if (MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return false;
    return ExecutarConfSenhaDlg();
}

// Confirms the pending rows among the marked ones. With three marks of which two are already
// confirmed, one id goes on; with all three confirmed, the user is told nothing is available
// before any question is asked.
void TFConsConexaoDlg::btnConfirmarClick()
{
    if (ListaMarcadas().isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    const QList<int> ids = ListaMarcadas(0);
    if (ids.isEmpty())
        RaiseError(consConexaoDlg::SNenhumDisponivel);
    if (!Perguntar(
            QStringLiteral("Esta operação confirma o(s) registro(s) selecionado(s).\rNão será possível alterá-lo(s)"
                           " ou excluí-lo(s) após a confirmação.\r\rConfirma o(s) registros(s) agora?")))
        return;
    const QList<int> feitas = ConfirmarConexoes(DM->Connection, ids);
    // The refresh comes before the error below so that the grid shows the rows' real state even
    // when nothing was changed, for instance because someone else had confirmed them meanwhile.
    AtualizarMarcadas();
    if (feitas.isEmpty())
        RaiseError(consConexaoDlg::SNenhumDisponivel);
}

// Mirror image of btnConfirmarClick: it takes the confirmed rows among the marked ones and has the
// same two refusals, question, refresh and final check.
void TFConsConexaoDlg::mniVoltarPendenteClick()
{
    if (ListaMarcadas().isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    const QList<int> ids = ListaMarcadas(1);
    if (ids.isEmpty())
        RaiseError(consConexaoDlg::SNenhumDisponivel);
    if (!Perguntar(QStringLiteral("Voltar este(s) registro(s) pendente?")))
        return;
    const QList<int> feitas = VoltarConexoesPendentes(DM->Connection, ids);
    AtualizarMarcadas();
    if (feitas.isEmpty())
        RaiseError(consConexaoDlg::SNenhumDisponivel);
}

void TFConsConexaoDlg::mniExcluirClick()
{
    // Built up front because both the check before the question and the one after the deletion
    // raise it.
    const QString nenhum = consConexaoDlg::SNenhumDisponivel + QStringLiteral("\r")
                           + QStringLiteral("Operação disponível somente para conexões de horários pendentes!");
    if (ListaMarcadas().isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    const QList<int> ids = ListaMarcadas(0);
    if (ids.isEmpty())
        RaiseError(nenhum);
    if (!Perguntar(QStringLiteral("Deseja excluir todos registros?")))
        return;
    const QList<int> feitas = ExcluirConexoes(DM->Connection, ids);
    // Reloads with the filters instead of rereading by id, so the validation of the parameters
    // page runs again here and may raise before the check below.
    CarregarConexoes();
    if (feitas.isEmpty())
        RaiseError(nenhum);
}

// Takes all marked rows whatever their state, since a situation can be added to pending and
// confirmed connections alike.
void TFConsConexaoDlg::mniAlterarSituacaoClick()
{
    const QList<int> ids = ListaMarcadas();
    if (ids.isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    THorarioConexaoSituacao s;
    // The situation dialog takes the place of the yes/no question. If it is cancelled, the short
    // circuit skips the password request.
    if (!ExecutarHorarioConexaoSituacaoDlg(this, 0, s) || !ExecutarConfSenhaDlg())
        return;
    // The same situation and note go to all the ids, along with the id of the user in the session.
    const QList<int> feitas = IncluirSituacaoConexoes(DM->Connection, ids, s.Situacao, s.Obs,
                                                      GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    AtualizarMarcadas();
    if (feitas.isEmpty())
        RaiseError(consConexaoDlg::SNenhumDisponivel);
}

// Obtains the form first so that its page can be set before it is shown. Going back to the
// parameters page also means that the next move to the list queries again.
TFConsConexaoDlg* ExibirConsConexao()
{
    TFConsConexaoDlg* form = TFBase::ObterForm<TFConsConexaoDlg>(nullptr);
    form->Assistente->setActivePage(form->pagMestre);
    return ShowForm<TFConsConexaoDlg>(nullptr);
}
