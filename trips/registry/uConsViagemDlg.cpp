/*
 * Finds trips by optional parameters and runs bulk operations on the ones the user marks. Moving
 * forward from the parameters page makes CarregarViagens validate the edits, pack them into a
 * TParametrosConsViagem and hand the query to FLista, which loads cdsViagem through preencher. An
 * operation then takes the marked ids from FLista, calls TAtualizarViagem with them and ends in
 * AtualizarMarcadas, so the grid shows the values now stored. Confirming works on unconfirmed
 * trips, while the menu operations work on confirmed ones and ask for a password first. The
 * columns must exist before a load, so both FormShow and CarregarViagens call Preparar while
 * cdsViagem is inactive.
 */
#include "uConsViagemDlg.h"

#include "ConsultaViagem.h"
#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uAtualizarViagem.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uListaMarcada.h"
#include "uViagemSituacaoDlg.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Raised by btnConfirmarClick when no marked trip is still unconfirmed, which includes the case
// where nothing is marked.
const QString SNenhumDisponivel = QStringLiteral("Nenhum registro disponível para esta operação.");

// "Sim" 1, "Não" 0, empty -1.
int SimNao(const TKyComboBox* c)
{
    // The text is compared as shown in the combo, accent included, so these words must stay equal
    // to the items offered there; any other text counts as no choice.
    const QString t = c->Text();
    if (t == QStringLiteral("Sim"))
        return 1;
    if (t == QStringLiteral("Não"))
        return 0;
    return -1;
}

// Field names in the order of the query's columns: preencher pairs entry i with column i, so a
// change here needs the same change in both queries that feed it. Marcada is left out because the
// mark belongs to the user and not to the database.
const char* const CamposLista[] = {"Id",        "Linha",      "Descricao", "Horario",     "Tipo",         "DataSaida",
                                   "HoraSaida", "Confirmada", "Situacao",  "TipoVeiculo", "Intermediaria"};

} // namespace

// Builds the parameters page, the list page and the operations menu. Nothing is queried for the
// list here; the dataset gets its columns later, in Preparar.
TFConsViagemDlg::TFConsViagemDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsViagemDlg"));
    setWindowTitle(QStringLiteral("Consulta de viagens"));
    resize(760, 500);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(
        QStringLiteral("Informe os parâmetros para a consulta. Parâmetros não informados serão ignorados."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
            .Codigo = {.MaxLength = 5, .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }},
            .Horario = {.Name = "edtHorario", .Into = &edtHorario}, .Sentido = &cbxSentido}),
        {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 14, .Beside = true,
          .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxSentido},
         {.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo", .Width = 14, .Beside = true,
          .Items = {"", "Normal", "Extra", "Deslocamento"}, .Style = csDropDownList, .Into = &cbxTipo}},
        {{.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Default = TDateTime::today(),
          .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true, .Default = TDateTime::today(),
          .Into = &edtDataFinal}},
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo veículo", .Width = 6,
                          .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
        {LinhaSimNao({.Name = "cbxIntermediaria", .Caption = "Intermediária?", .Width = 14,
                      .Into = &cbxIntermediaria}, true),
         LinhaSimNao({.Name = "cbxConfirmada", .Caption = "Confirmada?", .Width = 14, .Beside = true,
                      .Into = &cbxConfirmada}, true)},
    }));
    // clang-format on
    // The type's description for the company, also for the search's pick.
    const auto tipo = [](const Variant& Id) {
        // Returns a list in every case and never nullopt, so a type that can't be found has to
        // show itself as an empty description, which is what ValidarParametros tests for.
        return std::optional<QStringList>(QStringList{
            KyScalar(DM->Connection, QStringLiteral("SELECT Descricao_Empresa FROM TipoVeiculo WHERE Id = :Id"),
                     {{"Id", Id}})
                .toString()});
    };
    // A typed code goes through Procurar and the search button through Buscar. Both end in the
    // same lookup, so the description reads the same whichever way the type was chosen; leaving
    // the search without a pick gives nullopt.
    LigarCodigo(edtTipoVeiculo_Id, {edtTipoVeiculo_Descricao},
                {.Procurar = tipo, .Buscar = [tipo]() -> std::optional<TKyEscolhaCodigo> {
                     TTipoVeiculo t;
                     if (!GetBusca().TipoVeiculo(t, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Id, *tipo(t.Id)};
                 }});
    setActiveControl(edtLinha_Codigo->Editor());

    // clang-format off
    FLista = new TKyListaMarcada(this, {.Pagina = "pagViagem", .Titulo = "Viagens",
        .Subtitulo = "Todas as viagens programadas conforme os parâmetros informados.", .Dados = "Viagem",
        .Contagem = "%1 viagen(s)", .ContagemInicial = "n Viagen(s)",
        .Botoes = {
            {"btnAtualizar", "Atualizar", "Atualizar viagens", [this] { CarregarViagens(); }, &btnAtualizar},
            {"btnDetalhes", "Detalhes", "Detalhes da viagem", [this] { btnDetalhesClick(); }, &btnDetalhes},
            {"btnVeiculos", "Veículos", "Veículos escalados", [this] { btnVeiculosClick(); }, &btnVeiculos},
            {"btnTodas", "Todas", "Marcar todas", [this] { MarcarTodas(true); }, &btnTodas},
            {"btnNenhuma", "Nenhuma", "Desmarcar todas", [this] { MarcarTodas(false); }, &btnNenhuma},
            {"btnConfirmar", "Confirmar", "Confirmar as viagens marcadas", [this] { btnConfirmarClick(); },
             &btnConfirmar},
            {"btnMenu", "Menu", "Mais opções", [this] { btnMenuClick(); }, &btnMenu},
        },
        .AoClicarDuasVezes = [this] { btnDetalhesClick(); }, .AoMudar = [this] { HabilitarBotoes(); }});
    // clang-format on
    pagViagem = FLista->Pagina;
    // These members point at objects FLista built, so that the rest of the dialog can use them
    // directly. They are not second copies: a change made through cdsViagem is a change to the
    // list's own data.
    cdsViagem = FLista->Dados;
    dtsViagem = FLista->Fonte;
    grdViagem = FLista->Grade;
    lblRodape = FLista->Rodape;

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Makes one menu entry and ties it to ExecutarOperacao. The operation is a plain function
    // pointer, captured by value because the parameter is gone by the time the entry is clicked.
    const auto item = [this](const char* nome, const char* texto, void (*operacao)(const QList<int>&, bool)) {
        QAction* a = popMenu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        KyConnect(a, &QAction::triggered, this, [this, operacao] { ExecutarOperacao(operacao); });
        return a;
    };
    using V = TAtualizarViagem;
    // These functions already have the signature ExecutarOperacao expects, a list of ids and a
    // bool, so their addresses are passed as they are.
    mniAtualizarIntermediaria =
        item("mniAtualizarIntermediaria", "Atualizar intermediária", &V::ClassAtualizarIntermediaria);
    mniAtualizarTipoVeiculo =
        item("mniAtualizarTipoVeiculo", "Atualizar tipo de veículo", &V::ClassAtualizarTipoVeiculo);
    mniAtualizarVizoPoltrona =
        item("mniAtualizarVizoPoltrona", "Atualizar vizo de poltronas", &V::ClassAtualizarVizoPoltrona);
    // Here the call is wrapped in a lambda that passes just the ids and the flag. It must capture
    // nothing, since only a lambda without captures converts to the function pointer that item
    // takes.
    mniAtualizarSeccionamentos = item("mniAtualizarSeccionamentos", "Atualizar seccionamentos",
                                      [](const QList<int>& v, bool s) { V::ClassAtualizarItem_V2(v, s); });
    mniAtualizarTempos = item("mniAtualizarTempos", "Atualizar tempos",
                              [](const QList<int>& v, bool s) { V::ClassAtualizarTempo(v, s); });
    mniAtualizarRestricoes = item("mniAtualizarRestricoes", "Atualizar restrições",
                                  [](const QList<int>& v, bool s) { V::ClassAtualizarRestricao_V2(v, s); });
    mniAtualizarCamaMotorista =
        item("mniAtualizarCamaMotorista", "Atualizar cama de motorista", &V::ClassAtualizarCamaMotoristav2);
    mniAtualizarPoltronasEspeciais =
        item("mniAtualizarPoltronasEspeciais", "Atualizar poltronas especiais",
             [](const QList<int>& v, bool s) { V::ClassAtualizarPoltronaEspecial_V2(v, s); });
    popMenu->addSeparator();
    // Built without the item helper because this operation needs more than ids and a flag:
    // AlterarSituacao first has the user choose the new situation.
    mniAlterarSituacao = popMenu->addAction(QStringLiteral("Alterar a situação"));
    mniAlterarSituacao->setObjectName(QStringLiteral("mniAlterarSituacao"));
    KyConnect(mniAlterarSituacao, &QAction::triggered, this, [this] { AlterarSituacao(); });
}

// The console can be shown again while it is open, so the columns are created just when the
// dataset is inactive; otherwise the loaded trips and their marks stay.
void TFConsViagemDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsViagem->Active())
        Preparar();
}

// Hands FLista a callback that defines the columns, formats and sort order of cdsViagem. Every
// name in CamposLista must be defined here, because preencher looks the fields up by name.
void TFConsViagemDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    FLista->Preparar([this] {
        // Marcada is the one column without coSomenteLeitura, which leaves the mark as the sole
        // value the user can edit in the grid.
        cdsViagem->Criar({
            {"Marcada", ftBoolean, 0, " ", 3},
            {"Id", ftInteger, 0, "Id", 8, coSomenteLeitura},
            {"Linha", ftString, 5, "Linha", 6, coSomenteLeitura},
            {"Descricao", ftString, 50, "Descrição", 30, coSomenteLeitura},
            {"Horario", ftTime, 0, "Horário", 5, coSomenteLeitura},
            {"Tipo", ftString, 12, "Tipo", 12, coSomenteLeitura},
            {"DataSaida", ftDate, 0, "Data saída", 10, coSomenteLeitura},
            {"HoraSaida", ftTime, 0, "Hora saída", 5, coSomenteLeitura},
            {"Confirmada", ftBoolean, 0, "Confirmada?", 3, coSomenteLeitura},
            {"Situacao", ftString, 10, "Situação", 0, coSomenteLeitura},
            {"TipoVeiculo", ftString, 15, "Tipo veículo", 15, coSomenteLeitura},
            {"Intermediaria", ftBoolean, 0, "Intermediária?", 3, coSomenteLeitura},
        });
        // In these formats nn stands for minutes, so a departure at 14:05 is shown as 14:05
        // without seconds.
        cdsViagem->FieldByName("Horario").setDisplayFormat(QStringLiteral("hh:nn"));
        cdsViagem->FieldByName("HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
        // Shows the two flags as words. The NULL test comes first so that an unknown value stays
        // blank and isn't shown as "Não".
        for (const char* campo : {"Confirmada", "Intermediaria"})
            cdsViagem->FieldByName(campo).OnGetText = [](Field& f, QString& Text, bool) {
                Text = f.IsNull() ? QString() : f.AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
            };
        // Sorted by date and then time: a trip on the 1st at 23:00 comes before one on the 2nd at
        // 05:00.
        cdsViagem->setIndexFieldNames(QStringLiteral("DataSaida;HoraSaida"));
    });
}

// Raises nothing for an unknown line. It leaves the description as the lookup returned it, and
// ValidarParametros later treats a code with an empty description as an error; a blank code clears
// the description.
void TFConsViagemDlg::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text().trimmed();
    edtLinha_Descricao->setText(cod.isEmpty() ? QString() : DM->Linha_Descricao(cod));
}

// Checks the parameters before a load and raises on the first bad one, with the control it belongs
// to. Blank parameters pass, as each of them is optional.
void TFConsViagemDlg::ValidarParametros()
{
    // Validation runs first because the tests below read the descriptions it fills in; without it
    // they could judge a code by the description of the previous one. The casts give the list a
    // single element type, which a braced list in a range loop needs.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtHorario), edtDataInicial,
                       edtDataFinal, static_cast<TKyEdit*>(edtTipoVeiculo_Id)})
        e->Validate();
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (!linha.isEmpty() && edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(linha)});
    // The order is tested just when both dates are given, so one alone leaves the period open on
    // the other side. Equal dates pass: from the 10th to the 10th is a search of one day.
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    if (!edtTipoVeiculo_Id->Text().trimmed().isEmpty() && edtTipoVeiculo_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtTipoVeiculo_Id->Editor(),
                             QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"),
                             {Variant(edtTipoVeiculo_Id->AsInteger())});
}

// Copies the query's current row into the current row of cdsViagem. Both the full load and the
// refresh of marked rows use it, and since it doesn't write Marcada, it leaves the mark to FLista.
void TFConsViagemDlg::preencher(const TKyZReadOnlyQuery& q)
{
    for (int i = 0; i < int(std::size(CamposLista)); ++i) {
        const Field& origem = q.FieldAt(i);
        Field& destino = cdsViagem->FieldByName(QLatin1String(CamposLista[i]));
        // NULL is kept as NULL, so a flag without a value shows blank. The flags arrive as numbers
        // and become true for anything but 0. ForceValue does the writing because these fields are
        // declared read-only for the user.
        if (origem.IsNull())
            cdsViagem->ForceValue(destino.FieldName(), Variant::null());
        else if (destino.DataType() == ftBoolean)
            cdsViagem->ForceValue(destino.FieldName(), Variant(origem.AsInteger() != 0));
        else
            cdsViagem->ForceValue(destino.FieldName(), origem.Value());
    }
}

// Reads the parameters and reloads the list. Validation comes before the query, so a bad parameter
// raises while the rows of the last load are still in place; by then the footer text is already
// cleared.
void TFConsViagemDlg::CarregarViagens()
{
    lblRodape->setText(QString());
    ValidarParametros();
    if (!cdsViagem->Active())
        Preparar();
    // Each blank parameter gets a value that means "not given": a false flag for the time and the
    // dates, 0 for the vehicle type, -1 for the yes/no choices.
    TParametrosConsViagem p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // A separate flag is needed because 00:00 is a real departure time and couldn't be told from a
    // blank edit by its value.
    p.ComHorario = !edtHorario->Text().trimmed().isEmpty();
    if (p.ComHorario)
        p.Horario = edtHorario->AsTime();
    p.Sentido = cbxSentido->Text();
    p.Tipo = cbxTipo->Text();
    p.ComDataInicial = !edtDataInicial->IsNull();
    if (p.ComDataInicial)
        p.DataInicial = edtDataInicial->AsDate();
    p.ComDataFinal = !edtDataFinal->IsNull();
    if (p.ComDataFinal)
        p.DataFinal = edtDataFinal->AsDate();
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->Text().trimmed().isEmpty() ? 0 : edtTipoVeiculo_Id->AsInteger();
    p.Intermediaria = SimNao(cbxIntermediaria);
    p.Confirmada = SimNao(cbxConfirmada);

    // The query object lives until this method returns, so Carregar has to finish reading it
    // within the call. The callback runs for a row of the query and copies it with preencher.
    auto q = AbrirConsultaViagens(DM->Connection, p);
    FLista->Carregar(*q, [this](const TKyZReadOnlyQuery& l) { preencher(l); });
}

// The base class runs first and may change ToPage, so the test uses the page it leaves. The load
// happens when the list page is entered from another page, not when it is already active; an error
// raised in the load comes out of here.
void TFConsViagemDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagViagem && Assistente->activePage() != pagViagem)
        CarregarViagens();
}

// FLista calls this through AoMudar, and btnDetalhesClick calls it before acting. The marks play
// no part: the buttons need a row in the list, and whether suitable trips are marked is tested on
// the click.
void TFConsViagemDlg::HabilitarBotoes()
{
    const bool atual = cdsViagem->Active() && !cdsViagem->IsEmpty();
    // The Detalhes button follows the main window's own menu entry for the trip form: hidden where
    // that entry is hidden, disabled where it is disabled. Without a main window or such an entry
    // it is hidden.
    const QAction* cadastro = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadViagem")) : nullptr;
    btnDetalhes->setVisible(cadastro && cadastro->isVisible());
    btnDetalhes->setEnabled(cadastro && cadastro->isVisible() && cadastro->isEnabled() && atual);
    btnConfirmar->setEnabled(atual);
    btnVeiculos->setEnabled(atual);
}

void TFConsViagemDlg::MarcarTodas(bool Marcar)
{
    FLista->MarcarTodas(Marcar);
}

QList<int> TFConsViagemDlg::ListaMarcadas() const
{
    return FLista->Marcadas();
}

// The argument filters the marked rows by their confirmation: 1 keeps the confirmed ones, and
// btnConfirmarClick passes 0 for the others. ListaMarcadas passes none and gets both.
QList<int> TFConsViagemDlg::ListaConfirmadas() const
{
    return FLista->Marcadas(1);
}

// AbrirViagensPorId must return its columns in the order of CamposLista, just as the main query
// does, because preencher fills the rows from both.
void TFConsViagemDlg::AtualizarMarcadas()
{
    FLista->AtualizarMarcadas([](const QList<int>& ids) { return AbrirViagensPorId(DM->Connection, ids); },
                              [this](const TKyZReadOnlyQuery& l) { preencher(l); }, true);
}

// Opens the trip form on the current row; the marks don't matter here.
void TFConsViagemDlg::btnDetalhesClick()
{
    // A double click on the grid also lands here without passing through the button, so the
    // button's state is brought up to date and then obeyed. This keeps the double click from
    // opening what the button would refuse.
    HabilitarBotoes();
    if (!btnDetalhes->isVisible() || !btnDetalhes->isEnabled())
        return;
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ")
                                          + QString::number(cdsViagem->FieldByName("Id").AsInteger()));
}

// Lists the vehicles assigned to the current trip, one row per assignment that has no
// cancellation, in the order of the stops along the line. Works on the current row and not on the
// marked ones.
void TFConsViagemDlg::btnVeiculosClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // The distance comes from the LinhaKmTempo row for the line, route, stop and direction of the
    // schedule. These are inner joins, so an assignment without such a row is not listed; two
    // vehicles at the same stop are ordered by assignment id.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Seccionamento.Codigo AS Secc_Codigo, Seccionamento.Nome AS Secc_Nome,
               Veiculo.Codigo AS Veiculo_Codigo, Veiculo.Placa AS Veiculo_Placa,
               Veiculo.AnoChassi AS Veiculo_AnoChassi
          FROM ViagemVeiculo
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
           AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
           AND LinhaKmTempo.Sentido = Horario.Sentido
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
           AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
         ORDER BY LinhaKmTempo.KmPercurso, ViagemVeiculo.Id)"),
                         {{"Viagem_Id", cdsViagem->FieldByName("Id").AsInteger()}});
    // Entry i belongs to column i of the SELECT above, so the two lists must change together.
    const struct {
        const char* titulo;
        int largura;
    } colunas[] = {
        {"Cód. secc.", 6}, {"Nome do seccionamento", 30}, {"Cód. veículo", 10}, {"Placa", 10}, {"Ano chassi", 4}};
    for (int i = 0; i < int(std::size(colunas)); ++i) {
        q->FieldAt(i).setDisplayLabel(QString::fromUtf8(colunas[i].titulo));
        q->FieldAt(i).setDisplayWidth(colunas[i].largura);
    }
    // The dialog gets a bare pointer while q keeps the ownership, so the query is freed when this
    // method returns.
    ConsultaDlg(q.get(), 500, 300, QStringLiteral("Veículos"),
                QStringLiteral("Escala de veículos da viagem selecionada."));
}

// Confirms the marked trips that are not confirmed yet. With three marked and one of them
// confirmed already, two ids go to the engine.
void TFConsViagemDlg::btnConfirmarClick()
{
    const QList<int> ids = FLista->Marcadas(0);
    if (ids.isEmpty())
        RaiseError(SNenhumDisponivel);
    TAtualizarViagem::ClassConfirmarViagem(ids, false);
    // Reads the marked rows again so that Confirmada shows the new state; the next call then finds
    // these trips on the confirmed side and the menu operations accept them.
    AtualizarMarcadas();
}

// Opens the menu with its top left corner at the button's bottom right one. For a button of 80 by
// 25 that is the point (80, 25) inside it, turned into screen coordinates. The call returns at
// once, and the chosen entry runs through its own signal.
void TFConsViagemDlg::btnMenuClick()
{
    popMenu->popup(btnMenu->mapToGlobal(QPoint(btnMenu->width(), btnMenu->height())));
}

void TFConsViagemDlg::ExecutarOperacao(void (*Operacao)(const QList<int>&, bool))
{
    const QList<int> ids = ListaConfirmadas();
    // This also stops the case where trips are marked but none is confirmed, hence the second half
    // of the message.
    if (ids.isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens.") + QStringLiteral(" As viagens devem estar confirmadas!"));
    // The password comes after the test for trips, so nobody types it for nothing. A refused or
    // cancelled dialog leaves the trips and the marks as they were.
    if (!ExecutarConfSenhaDlg())
        return;
    Operacao(ids, false);
    AtualizarMarcadas();
}

// The steps of ExecutarOperacao with a choice added. The situation is asked for once and the same
// values go to every id in the list.
void TFConsViagemDlg::AlterarSituacao()
{
    const QList<int> ids = ListaConfirmadas();
    if (ids.isEmpty())
        RaiseError(QStringLiteral("Marque um ou mais itens.") + QStringLiteral(" As viagens devem estar confirmadas!"));
    TViagemSituacao s;
    // Leaving the dialog without confirming ends the operation before anything is written.
    if (!ExecutarViagemSituacao(0, s))
        return;
    // A cancellation already asked for the password in the dialog: once is enough.
    if (!s.DigitouSenha && !ExecutarConfSenhaDlg())
        return;
    TAtualizarViagem::ClassAdicionarSituacao(ids, false, s.Situacao, s.TipoBloqueio, s.Obs, s.Seccionamento_Id);
    AtualizarMarcadas();
}

TFConsViagemDlg* ExibirConsViagem(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                                  const QString& DataInicial, const QString& DataFinal, const QString& Tipo)
{
    // Fetches the form without showing it, so the parameters are in place before the ShowForm at
    // the end brings it up.
    TFConsViagemDlg* form = TFBase::ObterForm<TFConsViagemDlg>(nullptr);
    form->edtLinha_Codigo->setText(Linha_Codigo);
    // Setting the text alone doesn't bring the description up to date, so the line is validated at
    // once. The time and dates wait until CarregarViagens validates them.
    form->edtLinha_Codigo->Validate();
    form->edtHorario->setText(HoraSaida);
    form->cbxSentido->setText(Sentido);
    form->cbxTipo->setText(Tipo);
    form->edtDataInicial->setText(DataInicial);
    form->edtDataFinal->setText(DataFinal);
    // Goes back to the parameters page and runs no search: the user sees the values first and
    // moves forward to load. The vehicle type and the two yes/no filters are not set here and keep
    // what the console already held.
    form->Assistente->setActivePage(form->pagMestre);
    return ShowForm<TFConsViagemDlg>(nullptr);
}

// Touches no parameter, so a console that was already open comes back with what the user last
// typed in it.
TFConsViagemDlg* ExibirConsViagem()
{
    TFConsViagemDlg* form = TFBase::ObterForm<TFConsViagemDlg>(nullptr);
    form->Assistente->setActivePage(form->pagMestre);
    return ShowForm<TFConsViagemDlg>(nullptr);
}
