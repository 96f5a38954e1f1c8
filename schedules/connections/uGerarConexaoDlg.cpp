/*
 * Generates dated connections from a confirmed matrix over a period: the first wizard page takes
 * the matrix and the dates, the second lists the candidates, and finishing saves them. GerarLista
 * gets the candidates from TGeracaoConexao, keeps them in FLista and copies them into cdsConexao
 * for the grid and their trips into cdsViagem for the details. Concluir saves from FLista, not
 * from the grid, so a row removed by the user must leave both. When the registry form that opened
 * the dialog is visible, it is filtered to the new ids after the save.
 */
#include "uGerarConexaoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uCadHorarioConexao.h"
#include "uConexaoSql.h"
#include "uConsultaDlg.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString SAguardeGerarConexao = QStringLiteral("Aguarde enquanto o sistema processa os dados...");

// The list's rows: each connection with the matrix and the description the page shows.
TKyColunasLista<TConexaoGerada> colunasConexao(int Matriz, const QString& Descricao)
{
    using C = TConexaoGerada;
    // The matrix id and description are captured and repeat on all rows. A Conexao_Id of 0 is
    // stored as null, which the grid colours as existing, the details ignore and the deletion
    // refuses.
    return TKyColunasLista<C>{
        {"Conexao_Id", ftInteger, 0, nullptr, 0,
         [](const C& c) { return c.Conexao_Id != 0 ? Variant(c.Conexao_Id) : Variant::null(); }, coOculto},
        {"HorarioConexao_Id_Matriz", ftInteger, 0, nullptr, 0, [Matriz](const C&) { return Matriz; }, coOculto},
        {"Descricao", ftString, 45, "Descrição do trecho", 39, [Descricao](const C&) { return Descricao; }},
        {"Confirmado", ftString, 10, "Confirmada?", 10, &C::Confirmado},
        {"Viagem_DataSaida", ftDate, 0, "Data saída", 10, &C::Viagem_DataSaida},
        {"Viagem_HoraSaida", ftTime, 0, "Hora saída", 5, &C::Viagem_HoraSaida, {}, "hh:nn"},
        {"DiaSemanaSaida", ftString, 20, "Dia da semana", 15, &C::DiaSemanaSaida},
        {"ExisteViagens", ftInteger, 0, nullptr, 0, [](const C& c) { return c.ExisteViagens ? 1 : 0; }, coOculto},
    };
}

// A found trip with the connection it belongs to.
struct TViagemDaConexao {
    // Copied from the owning connection, since this is what ties a trip row back to its row in the
    // grid.
    int Conexao_Id = 0;
    // Borrowed from a connection inside FLista, so it is valid only while that list is not
    // changed. GerarLista fills the dataset from these pointers right after collecting them.
    const TViagemConexao* Viagem = nullptr;
};
// Turns a pointer to a trip member into a column getter that goes through Viagem, so the table
// below can name trip fields directly. The pointer is followed without a null test, so a row must
// have its trip set.
template <class M> TKyValorColuna<TViagemDaConexao> daViagem(M TViagemConexao::*Membro)
{
    return [Membro](const TViagemDaConexao& l) { return l.Viagem->*Membro; };
}
// Defines both cdsViagem and the temporary list of btnDetalhesClick. The copy between them goes by
// column position and relies on this shared definition.
const TKyColunasLista<TViagemDaConexao> colunasViagem{
    {"Linha_Codigo", ftString, 7, "Linha", 5, daViagem(&TViagemConexao::Linha_Codigo)},
    {"Trecho_Id", ftInteger, 0, nullptr, 0, daViagem(&TViagemConexao::Trecho_Id), coOculto},
    {"Conexao_Id", ftInteger, 0, nullptr, 0, &TViagemDaConexao::Conexao_Id, coOculto},
    {"Viagem_Id", ftInteger, 0, nullptr, 0, daViagem(&TViagemConexao::Viagem_Id), coOculto},
    {"Viagem_DataSaida", ftDate, 0, "Data saída", 10, daViagem(&TViagemConexao::Viagem_DataSaida)},
    {"Viagem_HoraSaida", ftTime, 0, "Saída", 5, daViagem(&TViagemConexao::Viagem_HoraSaida), {}, "hh:nn"},
    {"Sentido", ftString, 7, "Sentido", 6, daViagem(&TViagemConexao::Sentido)},
    {"Seccionamento_Id_Inicial", ftInteger, 0, nullptr, 0, daViagem(&TViagemConexao::Seccionamento_Id_Inicial),
     coOculto},
    {"Seccionamento_Codigo_Inicial", ftString, 4, "Origem", 7, daViagem(&TViagemConexao::Seccionamento_Codigo_Inicial)},
    {"Seccionamento_Nome_Inicial", ftString, 25, "Nome", 25, daViagem(&TViagemConexao::Seccionamento_Nome_Inicial)},
    {"Seccionamento_Id_Final", ftInteger, 0, nullptr, 0, daViagem(&TViagemConexao::Seccionamento_Id_Final), coOculto},
    {"Seccionamento_Codigo_Final", ftString, 4, "Destino", 7, daViagem(&TViagemConexao::Seccionamento_Codigo_Final)},
    {"Seccionamento_Nome_Final", ftString, 25, "Nome", 25, daViagem(&TViagemConexao::Seccionamento_Nome_Final)},
    {"EmitirDescto", ftString, 10, "Emitir recibo?", 10,
     [](const TViagemDaConexao& l) {
         // Only the value 1 reads as "Sim"; 0 and any other number read as "Não".
         return l.Viagem->EmitirDescto == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
     }},
};

} // namespace

// Builds both pages and the objects behind them in code. The columns are left to Preparar, so the
// datasets are still inactive when this returns.
TFGerarConexaoDlg::TFGerarConexaoDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FGerarConexaoDlg"));
    setWindowTitle(QStringLiteral("Gerar conexões"));
    resize(700, 480);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe uma conexão padrão e clique em Avançar para gerar novas conexões."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtConexao_Id", .Caption = "Conexão",
                          .OnButtonClick = [this](QObject*) { edtConexao_IdButtonClick(); },
                          .OnValidate = [this](QObject*) { edtConexao_IdValidate(); }, .Into = &edtConexao_Id},
                         "edtConexao_Descricao", &edtConexao_Descricao),
        {{.Name = "edtConexao_DataSaida", .Caption = "Data saída", .Width = 12, .ReadOnly = true, .TabStop = false,
          .Into = &edtConexao_DataSaida},
         {.Name = "edtConexao_HoraSaida", .Caption = "Hora saída", .Width = 8, .Beside = true, .ReadOnly = true,
          .TabStop = false, .Into = &edtConexao_HoraSaida},
         {.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true, .Into = &edtDataFinal}},
    }));
    // clang-format on
    setActiveControl(edtConexao_Id->Editor());

    cdsConexao = new TKyClientDataSet(this);
    cdsConexao->setObjectName(QStringLiteral("cdsConexao"));
    dtsConexao = new TKyDataSource(cdsConexao, this);
    dtsConexao->setObjectName(QStringLiteral("dtsConexao"));
    dtsConexao->setAutoEdit(false);
    // Has no data source or grid: it is a store of trips that btnDetalhesClick searches, so moving
    // its cursor disturbs nothing on screen.
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    pagConexao = new WizardPage(Assistente);
    pagConexao->setObjectName(QStringLiteral("pagConexao"));
    pagConexao->setTitle(QStringLiteral("Conexões"));
    pagConexao->setSubtitle(
        QStringLiteral("Confira abaixo as conexões que serão geradas e clique em Concluir para confirmar."));
    auto* lista = new QVBoxLayout(pagConexao);
    lista->setContentsMargins(8, 8, 8, 8);
    auto* botoes = new QHBoxLayout;
    // Creates a button on the list page and adds it to the row in the order of the calls, leaving
    // the click to be connected further down.
    const auto botao = [this, botoes](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagConexao);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        return b;
    };
    btnExcluir = botao("btnExcluir", "Excluir");
    btnDetalhes = botao("btnDetalhes", "Detalhes");
    btnAtualizar = botao("btnAtualizar", "Atualizar");
    botoes->addStretch(1);
    lista->addLayout(botoes);
    grdConexao = new TKyDBGrid(pagConexao);
    grdConexao->setObjectName(QStringLiteral("grdConexao"));
    grdConexao->setReadOnly(true);
    grdConexao->setDataSource(dtsConexao);
    // The same two colours feed the row painting and the legend below, which keeps the legend true
    // to the grid.
    const QColor existe(0xC0, 0xDC, 0xC0);
    const QColor nova = palette().color(QPalette::Base);
    grdConexao->OnGetColor = [this, existe, nova](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        // A negative row means no data row is being painted, so there are no values to read.
        if (g.DrawnRow() < 0)
            return;
        // Reads the values of the row being painted rather than those of the current record, so
        // painting does not need to move the dataset's cursor.
        const auto valor = [this, &g](const char* campo) {
            return cdsConexao->ViewValue(g.DrawnRow(), cdsConexao->FieldByName(QLatin1String(campo)));
        };
        // Background and font are decided separately: the background tells existing from new, and
        // red text marks a row without trips. A row can therefore carry both signs.
        fundo = valor("Conexao_Id").isNullOrUnassigned() ? existe : nova;
        if (valor("ExisteViagens").toInt() == 0)
            fonte = QColor(Qt::red);
    };
    grdConexao->OnDblClick = [this](TDBGrid&) { btnDetalhesClick(); };
    lista->addWidget(grdConexao, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LegendaQuadro(pagConexao, QStringLiteral("Existe"), existe, palette().color(QPalette::Text)));
    rodape->addWidget(LegendaQuadro(pagConexao, QStringLiteral("Nova"), nova, palette().color(QPalette::Text)));
    rodape->addWidget(LegendaQuadro(pagConexao, QStringLiteral("Indisponível"), nova, Qt::red));
    rodape->addStretch(1);
    lista->addLayout(rodape);
    KyConnect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnDetalhes, &QPushButton::clicked, this, [this] { btnDetalhesClick(); });
    KyConnect(btnAtualizar, &QPushButton::clicked, this, [this] { GerarLista(); });
    pagConexao->onFinishButtonClick = [this](bool& parar) {
        // The dialog stays open unless the save went through.
        parar = true;
        // When this raises, parar keeps the true set above and the dialog stays. A normal return
        // lets it close, including the one where nothing was generated.
        Concluir();
        parar = false;
    };
    // One generator serves the dialog for its whole life, both for listing and for saving.
    FGeracao = std::make_unique<TGeracaoConexao>(DM->Connection);
}

void TFGerarConexaoDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsConexao->Active())
        Preparar();
}

void TFGerarConexaoDlg::Preparar()
{
    TFBaseAssMap::Preparar();
    // FormShow and GerarLista can both lead here, so a second call must not create the columns
    // again.
    if (cdsConexao->Active())
        return;
    // Only the column definitions matter here; GerarLista builds the list again with the real
    // matrix id and description when it fills the rows.
    colunasConexao(0, QString()).Criar(*cdsConexao);
    colunasViagem.Criar(*cdsViagem);
    AtualizarBotoesLista();
}

// Accepts a confirmed matrix and shows its description and departure. The three boxes are emptied
// first, so a refused id does not keep the previous details. A blank id passes here and is refused
// by ValidarParametros.
void TFGerarConexaoDlg::edtConexao_IdValidate()
{
    const QString cod = edtConexao_Id->Text().trimmed();
    for (TKyEdit* e : {edtConexao_Descricao, edtConexao_DataSaida, edtConexao_HoraSaida})
        e->setText(QString());
    if (cod.isEmpty())
        return;
    bool numero = false;
    const int id = cod.toInt(&numero);
    // Stays null when the text is not a number: "12a" never reaches the database, and the test
    // below gives it the same error as an id that was not found.
    std::unique_ptr<TKyZReadOnlyQuery> q;
    if (numero)
        q = KyOpenQuery(DM->Connection,
                        QStringLiteral("SELECT %1, %2, %3 FROM HorarioConexao WHERE HorarioConexao.Id = :Id"
                                       " AND HorarioConexao.Confirmado = 1 AND HorarioConexao.Matriz = 1")
                            .arg(conexaosql::Trecho(), conexaosql::PrimeiroTrecho(QStringLiteral("Viagem.DataSaida")),
                                 conexaosql::PrimeiroTrecho(QStringLiteral("Viagem.HoraSaida"))),
                        {{"Id", id}});
    if (!q || q->Eof())
        RaiseControlErrorFmt(edtConexao_Id->Editor(), QStringLiteral("Conexão não cadastrada ou indisponível: %s"),
                             {Variant(cod)});
    // Read by position because the selected expressions have no aliases: 0 is the description, 1
    // the date and 2 the time. Changing the order of the SELECT means changing these indexes.
    edtConexao_Descricao->setText(q->FieldAt(0).AsString());
    if (!q->FieldAt(1).IsNull())
        edtConexao_DataSaida->setText(DateToStr(q->FieldAt(1).AsDateTime()));
    if (!q->FieldAt(2).IsNull())
        edtConexao_HoraSaida->setText(FormatDateTime(QStringLiteral("hh:nn"), q->FieldAt(2).AsDateTime()));
}

void TFGerarConexaoDlg::edtConexao_IdButtonClick()
{
    THorarioConexao h;
    // Offers the same set of connections that edtConexao_IdValidate accepts, confirmed matrices,
    // and leaves the box untouched when the lookup returns false.
    if (!GetBusca().HorarioConexao(h, QStringLiteral(" HorarioConexao.Confirmado AND HorarioConexao.Matriz")))
        return;
    edtConexao_Id->setText(QString::number(h.Id));
    edtConexao_Id->Validate();
}

// Raises on the first problem, with the error attached to the control at fault. Returning normally
// means that the matrix and both dates are usable, which GerarLista counts on when it converts
// them.
void TFGerarConexaoDlg::ValidarParametros()
{
    // Raises instead of returning a result, so the lines after each call can take the field as
    // filled.
    const auto emBranco = [](QWidget* controle, const QString& legenda) {
        RaiseControlErrorFmt(controle, QStringLiteral("O campo '%s' não pode ficar em branco."), {Variant(legenda)});
    };
    if (edtConexao_Id->Text().trimmed().isEmpty())
        emBranco(edtConexao_Id->Editor(), edtConexao_Id->LabelCaption());
    edtConexao_Id->Validate();
    if (edtDataInicial->IsNull())
        emBranco(edtDataInicial->Editor(), edtDataInicial->LabelCaption());
    if (edtDataFinal->IsNull())
        emBranco(edtDataFinal->Editor(), edtDataFinal->LabelCaption());
    // Today comes from the database server, so a workstation with a wrong clock does not shift the
    // limit. Comparing date parts leaves the time of day out, and today itself is accepted.
    if (edtDataInicial->AsDate().datePart() < DM->ZMisc.AsDate(QStringLiteral("SELECT CURRENT_DATE")).datePart())
        RaiseControlError(edtDataInicial->Editor(),
                          QStringLiteral("Não é permitido gerar conexões para viagens já realizadas."));
    // Equal dates are accepted and generate for a single day.
    if (edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Rebuilds the candidates from the parameters. It returns false when the run is aborted, while
// other errors go on to the caller. Rows the user had removed come back, because the list is made
// anew.
bool TFGerarConexaoDlg::GerarLista()
{
    if (!cdsConexao->Active())
        Preparar();
    ValidarParametros();
    // Emptied after the validation, so a bad parameter keeps the list on screen, and before the
    // search, so an aborted run leaves no outdated rows that could be saved.
    cdsConexao->EmptyDataSet();
    cdsViagem->EmptyDataSet();
    FLista.clear();
    const int matriz = edtConexao_Id->Text().trimmed().toInt();
    const TDateTime inicial = edtDataInicial->AsDate().datePart();
    const TDateTime final_ = edtDataFinal->AsDate().datePart();
    TKyProgressDlg progresso;
    progresso.setCaption(SAguardeGerarConexao);
    // Counts days with both ends included: from the 10th to the 12th the difference is 2, plus 1
    // gives 3 steps.
    progresso.setMax(int(final_.value() - inicial.value()) + 1);
    progresso.setShowCancel(true);
    progresso.Show();
    try {
        FLista = FGeracao->Listar(matriz, inicial, final_, [&progresso] { progresso.StepIt(true); });
    } catch (const EAbort&) {
        // An abort is an ordinary outcome here: the window is closed, the buttons are disabled
        // over the now empty list, and the caller learns of it from the return value.
        progresso.Close();
        AtualizarBotoesLista();
        return false;
    }
    progresso.Close();
    const QString descricao = edtConexao_Descricao->Text();
    std::vector<TViagemDaConexao> viagens;
    // Both loops must go by reference, because the address of each trip is stored; copies would
    // leave pointers to objects that are already gone.
    for (const TConexaoGerada& c : FLista)
        for (const TViagemConexao& v : c.Viagens)
            viagens.push_back({c.Conexao_Id, &v});
    // Uses the description shown on the parameters page, which the validation above has just
    // refreshed for this matrix.
    colunasConexao(matriz, descricao).Preencher(*cdsConexao, FLista);
    colunasViagem.Preencher(*cdsViagem, viagens);
    AtualizarBotoesLista();
    return true;
}

// The buttons depend on there being a row, so this has to be called after anything that fills,
// empties or shortens cdsConexao.
void TFGerarConexaoDlg::AtualizarBotoesLista()
{
    const bool atual = cdsConexao->Active() && !cdsConexao->IsEmpty();
    btnExcluir->setEnabled(atual);
    btnDetalhes->setEnabled(atual);
    btnAtualizar->setEnabled(atual);
}

void TFGerarConexaoDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The order of the conditions matters: GerarLista does the work and must run only when the
    // list page is entered from another page. If it reports an abort, clearing ToPage gives the
    // page change no destination.
    if (ToPage == pagConexao && Assistente->activePage() != pagConexao && !GerarLista())
        ToPage = nullptr;
}

void TFGerarConexaoDlg::btnExcluirClick()
{
    if (!cdsConexao->Active() || cdsConexao->IsEmpty())
        return;
    // A connection shown as existing has a null number, which reads as 0 and is refused. Only
    // candidates with a number of their own can be taken out.
    const int numero = cdsConexao->FieldByName("Conexao_Id").AsInteger();
    if (numero == 0)
        RaiseError(QStringLiteral("Não é permitido excluir."));
    // Removing the row from the grid alone would not be enough, since Concluir saves what is in
    // FLista. The number is read before the deletion because the cursor then moves to another row.
    std::erase_if(FLista, [numero](const TConexaoGerada& c) { return c.Conexao_Id == numero; });
    cdsConexao->Delete();
    AtualizarBotoesLista();
}

// Shows the trips of the current row in a separate window. Rows without a number are ignored
// silently, because the number is the only link to their trips.
void TFGerarConexaoDlg::btnDetalhesClick()
{
    if (!cdsConexao->Active() || cdsConexao->IsEmpty() || cdsConexao->FieldByName("Conexao_Id").IsNull())
        return;
    const int numero = cdsConexao->FieldByName("Conexao_Id").AsInteger();
    // The found trips of this row only, in a list of their own.
    TKyClientDataSet trechos;
    colunasViagem.Criar(trechos);
    // Walks the trips of all the candidates and copies those carrying this row's number. With
    // trips numbered 1, 1, 2 and the row 2 selected, one trip is listed.
    for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next()) {
        if (cdsViagem->FieldByName("Conexao_Id").AsInteger() != numero)
            continue;
        trechos.Append();
        // Copying by index is sound because both datasets were created from colunasViagem and so
        // have the same fields in the same order.
        for (int i = 0; i < cdsViagem->FieldCount(); ++i)
            trechos.Fields()[i]->setValue(cdsViagem->Fields()[i]->Value());
        trechos.Post();
    }
    // Appending leaves the cursor on the last trip; the list should open on the first one.
    trechos.First();
    ConsultaDlg(&trechos, 720, 350, QStringLiteral("Trechos da conexão de horários"),
                QStringLiteral("Lista dos trechos da conexão de horários."));
}

// Saves the candidates still in FLista and reports the result. Errors are left to propagate, which
// is how the finish handler knows to keep the dialog open.
void TFGerarConexaoDlg::Concluir()
{
    if (!cdsConexao->Active() || cdsConexao->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const int matriz = edtConexao_Id->Text().trimmed().toInt();
    TKyProgressDlg progresso;
    progresso.setCaption(SAguardeGerarConexao);
    // One step for each connection in the list, after the user's removals.
    progresso.setMax(int(FLista.size()));
    progresso.setShowCancel(true);
    // Needs a name so that it lives to the end of the method; an unnamed object would be destroyed
    // on this very line and the grid would be active again during the save.
    const DisabledControls quieto(*cdsConexao);
    progresso.Show();
    // A failure closes the window as it goes.
    Geradas = FGeracao->Concluir(matriz, FLista, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")),
                                 [&progresso] { progresso.StepIt(true); });
    progresso.Close();
    // Finishing without any new connection is not treated as an error: the user is warned, the
    // registry keeps its present filter and the dialog still closes.
    if (Geradas.isEmpty()) {
        WarningMsg(QStringLiteral("Nenhum registro foi gerado nesta operação."));
        return;
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    // The registry is optional and may have been hidden, so both are checked before it is asked to
    // show the new connections.
    if (FormHorarioConexao && FormHorarioConexao->isVisible()) {
        // Builds the filter from the new ids: 41 and 42 give "HorarioConexao.Id IN (41,42)". The
        // early return above guarantees at least one id, without which the parentheses would be
        // empty and the SQL invalid.
        QStringList ids;
        for (int id : Geradas)
            ids << QString::number(id);
        FormHorarioConexao->Exibir(QStringLiteral("HorarioConexao.Id IN (") + ids.join(u',') + QLatin1Char(')'));
    }
}

// Runs the dialog modally and destroys it on return. Cadastro is not owned and may be null; it is
// set before ShowModal because Concluir reads it while the dialog is still running.
void AbrirGerarConexao(TFCadHorarioConexao* Cadastro)
{
    std::unique_ptr<TFGerarConexaoDlg> dlg(CreateForm<TFGerarConexaoDlg>());
    dlg->FormHorarioConexao = Cadastro;
    dlg->ShowModal();
}
