/*
 * Generates the trips of one line schedule over a range of dates, with a preview before anything
 * is saved. Moving forward from the parameters page makes GerarLista validate the edits, locate
 * the schedule and ask FGeracao for the list, which fills cdsViagem through the column table
 * colunasViagem. In the preview the user can drop new trips, list a trip's stops or build the list
 * again. Finishing runs Concluir, which reads the remaining rows back into TViagemGerada values
 * and gives them to the same FGeracao to store. The ids it returns stay in Geradas and, if a
 * Cadastro was given, open that form on the new trips.
 */
#include "uGerarViagemDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Filled with the caption of the blank control, so the message names the field the way the page
// does.
const QString SEmBrancoGeracao = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SAguardeGeracao = QStringLiteral("Aguarde enquanto o sistema processa os dados...");

} // namespace

namespace gerarViagemDlg {

using V = TViagemGerada;

// One table for both creating the dataset's columns and filling them from a list of trips, so the
// two can't drift apart. The hidden columns are needed: Concluir, the row colours and the stops
// query read them by name. A new trip's number 0 is stored as NULL, and that NULL is what tells
// new trips from stored ones in the rest of the dialog.
const TKyColunasLista<V> colunasViagem{
    // A trip not stored yet has no number.
    {"Viagem_Id", ftInteger, 0, "Viagem", 0,
     [](const V& v) { return v.Viagem_Id != 0 ? Variant(v.Viagem_Id) : Variant::null(); }, coOculto},
    {"Horario_Id", ftInteger, 0, "Horário", 0, &V::Horario_Id, coOculto},
    {"TipoVeiculo_Id", ftInteger, 0, "Tipo de veículo", 0, &V::TipoVeiculo_Id, coOculto},
    {"VizoPoltrona_Id", ftInteger, 0, "Mapa", 0, &V::VizoPoltrona_Id, coOculto},
    {"Tipo", ftString, 15, "Tipo", 12, &V::Tipo},
    {"DataSaida", ftDate, 0, "Data saída", 10, &V::DataSaida},
    {"HoraSaida", ftTime, 0, "Hora saída", 5, &V::HoraSaida, {}, "hh:nn"},
    {"DiaSemanaSaida", ftString, 20, "Dia semana", 15, &V::DiaSemanaSaida},
    {"VendaPassagem", ftBoolean, 0, "Venda", 0, &V::VendaPassagem, coOculto},
    {"Intermediaria", ftBoolean, 0, "Intermediária?", 10, &V::Intermediaria},
    {"Feriado", ftBoolean, 0, "Feriado", 0, &V::Feriado, coOculto},
};

} // namespace gerarViagemDlg

// Builds both pages and the generation engine. The dataset has no columns until Preparar runs.
TFGerarViagemDlg::TFGerarViagemDlg(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FGerarViagemDlg"));
    setWindowTitle(QStringLiteral("Gerar viagens"));
    resize(640, 480);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar para gerar as viagens."));

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6, .StrZero = 5,
                          .MaxLength = 5, .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Name = "edtLinha_Tipo", .Caption = "Tipo", .Width = 14, .Beside = true, .ReadOnly = true,
          .Into = &edtLinha_Tipo},
         {.Kind = ckComboEdit, .Name = "edtHorario_HoraSaida", .Caption = "Horário", .Width = 6,
          .OnButtonClick = [this](QObject*) { edtHorario_HoraSaidaButtonClick(); }, .DisplayFormat = "hh:nn",
          .Into = &edtHorario_HoraSaida},
         {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 14, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
         {.Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12, .Into = &edtDataInicial},
         {.Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true, .Into = &edtDataFinal},
         {.Kind = ckComboBox, .Name = "cbxViagem_Tipo", .Caption = "Tipo da viagem", .Width = 14,
          .Items = {"Normal", "Extra", "Deslocamento"}, .Style = csDropDownList, .Default = 0,
          .OnChange = [this](QObject*) { cbxViagem_TipoChange(); }, .Into = &cbxViagem_Tipo},
         {.Name = "edtMinutos", .Caption = "Minutos", .Width = 7, .Beside = true, .MaxLength = 5,
          .ValidChars = "0123456789", .Default = 1, .Into = &edtMinutos}},
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); }, .StrZero = 5,
                          .MaxLength = 5, .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
    }));
    // clang-format on
    // The line's origin x destination and its type; the search's pick is read the same way.
    const auto linha = [](const Variant& Codigo) -> std::optional<QStringList> {
        // Origin and destination are inner joins, so a line lacking either is treated as not
        // found. The two columns are returned in the order of the edits given to LigarCodigo
        // below: description first, then type.
        auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
            SELECT CONCAT(Origem.Nome, ' x ', Destino.Nome), Linha.Tipo
              FROM Linha
              JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
              JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
             WHERE Linha.Codigo = :Codigo)"),
                             {{"Codigo", Codigo}});
        // Says that there is no such line, as opposed to a line whose description happens to be
        // empty.
        if (q->Eof())
            return std::nullopt;
        return QStringList{q->FieldAt(0).AsString(), q->FieldAt(1).AsString()};
    };
    // Typing a code and picking one in the search share the same lookup, so both fill the
    // description and the type alike. A pick that the lookup can't find counts as no pick.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao, edtLinha_Tipo},
                {.Procurar = linha,
                 .Buscar = [linha]() -> std::optional<TKyEscolhaCodigo> {
                     TLinha l;
                     if (!GetBusca().Linha(l, false))
                         return std::nullopt;
                     const std::optional<QStringList> colunas = linha(l.Codigo);
                     if (!colunas)
                         return std::nullopt;
                     return TKyEscolhaCodigo{l.Codigo, *colunas};
                 },
                 .Mensagem = "Linha não cadastrada ou indisponível: %s"});
    setActiveControl(edtLinha_Codigo->Editor());
    // Puts edtMinutos in the state that fits the initial trip type, before the user has changed
    // anything.
    cbxViagem_TipoChange();

    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));
    // Together with the read-only grid this keeps the preview from being edited by typing; rows
    // can leave it, through btnExcluirClick, but their values stay as generated.
    dtsViagem->setAutoEdit(false);
    pagViagem = new WizardPage(Assistente);
    pagViagem->setObjectName(QStringLiteral("pagViagem"));
    pagViagem->setTitle(QStringLiteral("Viagens"));
    pagViagem->setSubtitle(
        QStringLiteral("Confira abaixo as viagens que serão geradas e clique em Concluir para confirmar."));
    auto* lista = new QVBoxLayout(pagViagem);
    lista->setContentsMargins(8, 8, 8, 8);
    grdViagem = new TKyDBGrid(pagViagem);
    grdViagem->setObjectName(QStringLiteral("grdViagem"));
    grdViagem->setReadOnly(true);
    grdViagem->setDataSource(dtsViagem);
    // The same two colours paint the rows and the legend below, so the legend fits whatever
    // palette is in use. They are captured by value because the handler runs long after the
    // constructor has ended.
    const QColor existente = palette().color(QPalette::ToolTipBase);
    const QColor nova = palette().color(QPalette::Base);
    // The background tells stored trips from new ones and the font colour marks holidays and two
    // days of the week, so a row can show both at once.
    grdViagem->OnGetColor = [this, existente, nova](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        // A negative row means that no data row is being drawn, and the colours are left as they
        // came.
        if (g.DrawnRow() < 0)
            return;
        // Reads from the row being drawn and not from the current record, so painting the grid
        // doesn't have to move the cursor.
        const auto valor = [this, &g](const char* campo) {
            return cdsViagem->ViewValue(g.DrawnRow(), cdsViagem->FieldByName(QLatin1String(campo)));
        };
        // Either NULL or 0 counts as a new trip.
        fundo = valor("Viagem_Id").isNullOrUnassigned() || valor("Viagem_Id").toInt() == 0 ? nova : existente;
        const int dia = valor("DataSaida").toDateTime().dayOfWeek();
        // The holiday test comes first and wins: a holiday on day 1 is drawn red, not blue.
        if (valor("Feriado").toBool())
            fonte = QColor(Qt::red);
        else if (dia == 1)
            fonte = QColor(Qt::blue);
        else if (dia == 7)
            fonte = QColor(0x80, 0x00, 0x80);
    };
    lista->addWidget(grdViagem, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(
        LegendaQuadro(pagViagem, QStringLiteral("Viagem já existente"), existente, palette().color(QPalette::Text)));
    rodape->addWidget(LegendaQuadro(pagViagem, QStringLiteral("Viagem nova"), nova, palette().color(QPalette::Text)));
    rodape->addWidget(LegendaQuadro(pagViagem, QStringLiteral("Feriado"), nova, Qt::red));
    rodape->addStretch(1);
    // Creates a button on the list page and adds it to the footer, so the order of the calls is
    // the order on screen.
    const auto botao = [this, rodape](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagViagem);
        b->setObjectName(QLatin1String(nome));
        rodape->addWidget(b);
        return b;
    };
    btnExcluir = botao("btnExcluir", "Excluir");
    btnSeccionamentos = botao("btnSeccionamentos", "Seccionamentos");
    btnAtualizar = botao("btnAtualizar", "Atualizar");
    // There is no trip to show stops for yet; GerarLista enables the button once the list has
    // rows.
    btnSeccionamentos->setEnabled(false);
    lista->addLayout(rodape);
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSeccionamentos, &QPushButton::clicked, this, [this] { btnSeccionamentosClick(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    // Runs when the user finishes on this page. The flag is raised before the save and lowered
    // after it, so an exception in Concluir leaves it raised.
    pagViagem->onFinishButtonClick = [this](bool& parar) {
        // The dialog stays open unless the save went through.
        parar = true;
        Concluir();
        parar = false;
    };
    // One engine serves the whole life of the dialog: GerarLista locates the schedule and lists
    // with it, and Concluir stores with it.
    FGeracao = std::make_unique<TGeracaoViagem>(DM->Connection);
}

// The columns are created on the first showing; later ones find the dataset active and keep its
// rows.
void TFGerarViagemDlg::FormShow()
{
    TFBaseAss::FormShow();
    if (!cdsViagem->Active())
        Preparar();
}

// Can be called more than once. The base class part runs each time, but an active dataset is left
// alone, so its rows aren't lost.
void TFGerarViagemDlg::Preparar()
{
    TFBaseAss::Preparar();
    if (cdsViagem->Active())
        return;
    gerarViagemDlg::colunasViagem.Criar(*cdsViagem);
    // Keeps the preview in order of departure date, whatever order the engine returns.
    cdsViagem->setIndexFieldNames(QStringLiteral("DataSaida"));
}

// Minutes can be typed for "Extra" and "Deslocamento" but not for "Normal". Switching back to
// "Normal" locks the edit without clearing it, and Parametros still reads the number it holds.
void TFGerarViagemDlg::cbxViagem_TipoChange()
{
    const bool normal = cbxViagem_Tipo->Text().compare(QStringLiteral("Normal"), Qt::CaseInsensitive) == 0;
    edtMinutos->setReadOnly(normal);
    edtMinutos->setEnabled(!normal);
}

// Fills in the time and direction from a schedule of the typed line, along with its vehicle type
// if it has one. Leaving the search without a pick changes nothing.
void TFGerarViagemDlg::edtHorario_HoraSaidaButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text()))
        return;
    edtHorario_HoraSaida->setText(h.HoraSaida.toQTime().toString(QStringLiteral("hh:mm")));
    cbxHorario_Sentido->setText(h.Sentido);
    // Id 0 means that the schedule has no vehicle type, and then a type the user has already
    // entered is kept.
    if (h.TipoVeiculo.Id != 0) {
        edtTipoVeiculo_Id->setAsInteger(h.TipoVeiculo.Id);
        // Sets the text again with zeros up to five digits, the form the edit uses for codes: type
        // 42 becomes 00042.
        edtTipoVeiculo_Id->setText(QStringLiteral("%1").arg(h.TipoVeiculo.Id, 5, 10, QLatin1Char('0')));
        edtTipoVeiculo_Descricao->setText(h.TipoVeiculo.Descricao);
    }
}

// The search lists the vehicle types of one line, so the line code must be filled in first.
// Cancelling it keeps the current type.
void TFGerarViagemDlg::edtTipoVeiculo_IdButtonClick()
{
    if (edtLinha_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtLinha_Codigo->Editor(), QStringLiteral("Favor informar o código da linha"));
    TTipoVeiculoLinha t;
    if (!GetBusca().TipoVeiculoLinha(t, edtLinha_Codigo->Text()))
        return;
    // Padded to five digits as in the schedule pick, so 7 is shown as 00007.
    edtTipoVeiculo_Id->setText(QStringLiteral("%1").arg(t.TipoVeiculo.Id, 5, 10, QLatin1Char('0')));
    edtTipoVeiculo_Descricao->setText(t.TipoVeiculo.Descricao);
}

// Checks the required fields in the order they appear and raises on the first bad one. Vehicle
// type and minutes are not checked, because Parametros has a value for each when blank. Parametros
// relies on this having passed.
void TFGerarViagemDlg::ValidarParametros()
{
    // Raises the blank field error for a control, with its caption in the message.
    const auto emBranco = [](QWidget* controle, const QString& legenda) {
        RaiseControlErrorFmt(controle, SEmBrancoGeracao, {Variant(legenda)});
    };
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (linha.isEmpty())
        emBranco(edtLinha_Codigo->Editor(), edtLinha_Codigo->LabelCaption());
    // Runs the lookup for the code now in the edit, so the description tested next belongs to it.
    // A description still empty after that means that the line wasn't found.
    edtLinha_Codigo->Validate();
    if (edtLinha_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtLinha_Codigo->Editor(), QStringLiteral("Linha não cadastrada ou indisponível: %s"),
                             {Variant(linha)});
    if (edtHorario_HoraSaida->Text().trimmed().isEmpty())
        emBranco(edtHorario_HoraSaida->Editor(), edtHorario_HoraSaida->LabelCaption());
    // The value is dropped: the call is made for the conversion alone, before Parametros makes the
    // same one for its result.
    edtHorario_HoraSaida->AsTime();
    if (cbxHorario_Sentido->ItemIndex() < 0)
        emBranco(cbxHorario_Sentido->ComboBox(), cbxHorario_Sentido->LabelCaption());
    if (edtDataInicial->IsNull())
        emBranco(edtDataInicial->Editor(), edtDataInicial->LabelCaption());
    if (edtDataFinal->IsNull())
        emBranco(edtDataFinal->Editor(), edtDataFinal->LabelCaption());
    // Both dates are required here, so they can be compared directly. The same day twice is valid
    // and gives a range of one day.
    if (edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    if (cbxViagem_Tipo->ItemIndex() < 0)
        emBranco(cbxViagem_Tipo->ComboBox(), cbxViagem_Tipo->LabelCaption());
}

// Reads the page into the structure the engine takes. The time is stripped of its date and the
// dates of their time, so the day count in GerarLista works on whole days.
TParametrosGeracao TFGerarViagemDlg::Parametros() const
{
    TParametrosGeracao p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.HoraSaida = edtHorario_HoraSaida->AsTime().timePart();
    p.Sentido = cbxHorario_Sentido->Text();
    p.DataInicial = edtDataInicial->AsDate().datePart();
    p.DataFinal = edtDataFinal->AsDate().datePart();
    p.Tipo = cbxViagem_Tipo->Text();
    // A blank edit counts as 1 and the result is held between 1 and 99999, so a typed 0 also
    // becomes 1. The upper limit is the largest number the five digits of the edit can hold.
    p.Minutos = std::clamp(edtMinutos->Text().trimmed().isEmpty() ? 1 : edtMinutos->AsInteger(), 1, 99999);
    // 0 says that no vehicle type was chosen.
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->Text().trimmed().isEmpty() ? 0 : edtTipoVeiculo_Id->AsInteger();
    return p;
}

// Builds the preview from the parameters. Bad parameters and an unknown schedule raise, so false
// has one meaning: the run was aborted.
bool TFGerarViagemDlg::GerarLista()
{
    if (!cdsViagem->Active())
        Preparar();
    // Emptied before the checks, so after an error or an abort the page can't show trips that
    // belong to earlier parameters.
    cdsViagem->EmptyDataSet();
    ValidarParametros();
    const TParametrosGeracao p = Parametros();
    // The schedule is looked up from line, time and direction before the listing starts; if there
    // is none, the error goes to the time edit and no progress window is opened.
    if (!FGeracao->LocalizarHorario(p))
        RaiseControlError(edtHorario_HoraSaida->Editor(), QStringLiteral("Horário não cadastrado ou indisponível."));
    TKyProgressDlg progresso;
    progresso.setCaption(SAguardeGeracao);
    // The bar counts days, both ends included: from the 10th to the 12th is 12 - 10 + 1 = 3 steps.
    // The 0 covers a reversed range, which ValidarParametros has already refused.
    progresso.setMax(int(p.DataInicial.datePart().value() <= p.DataFinal.datePart().value()
                             ? p.DataFinal.datePart().value() - p.DataInicial.datePart().value() + 1
                             : 0));
    progresso.Show();
    std::vector<TViagemGerada> lista;
    try {
        lista = FGeracao->Listar(p, [&progresso] { progresso.StepIt(true); });
    } catch (const EAbort&) {
        // An abort is not reported as an error. The list stays empty and false tells the page
        // change not to go on.
        progresso.Close();
        return false;
    }
    progresso.Close();
    // Writes the trips through the same column table that created the dataset, turning the number
    // 0 of a new trip into NULL.
    gerarViagemDlg::colunasViagem.Preencher(*cdsViagem, lista);
    btnSeccionamentos->setEnabled(!cdsViagem->IsEmpty());
    return true;
}

// Generates the list when the list page is entered from another page. Setting ToPage to nullptr
// refuses the change, so after an abort the user stays on the parameters. The base class goes
// first because it may change ToPage itself.
void TFGerarViagemDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAss::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagViagem && Assistente->activePage() != pagViagem && !GerarLista())
        ToPage = nullptr;
}

// Builds the list again from the parameters, so new trips the user had removed come back. The
// result isn't needed: after an abort the page stays open with an empty list.
void TFGerarViagemDlg::btnAtualizarClick()
{
    GerarLista();
}

// Takes the current row out of the preview and touches nothing in the database. Since Concluir
// saves what is left in the dataset, a removed trip is not generated.
void TFGerarViagemDlg::btnExcluirClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // A row with a number is a trip that already exists, and this dialog doesn't remove those.
    if (!cdsViagem->FieldByName("Viagem_Id").IsNull())
        RaiseError(QStringLiteral("Não é permitido excluir."));
    cdsViagem->Delete();
    btnSeccionamentos->setEnabled(!cdsViagem->IsEmpty());
}

// Shows the stops of the current trip in travel order. For a leg that starts at km 120 and ends at
// km 40 the factor is -1, so stops at 120, 80 and 40 sort as -120, -80 and -40 and the one at 120
// comes first. For "Volta" the second -1 cancels it and the order becomes 40, 80, 120.
void TFGerarViagemDlg::btnSeccionamentosClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // Along the line's itinerary legs, each by the stop's distance on its route (a leg that runs
    // against its route counts it backwards); the other way round for "Volta".
    const QString ordem = QStringLiteral(
        " ORDER BY ItinerarioLinhaRota.Id * IF(Horario.Sentido = 'Volta', -1, 1),"
        " ComplementoRota.KmPercurso * IF(IFNULL(Inicial.KmPercurso, 0) > IFNULL(Final.KmPercurso, 0), -1, 1)"
        " * IF(Horario.Sentido = 'Volta', -1, 1)");
    // Shared by both queries below, which is why each gives its stop table the alias Item and
    // joins Horario before this text is added. The leg's two end stops are left joins, so a leg
    // without them still appears, with both distances taken as 0.
    const QString rota = QStringLiteral(
        " JOIN ComplementoRota ON ComplementoRota.Id = Item.ComplementoRota_Id"
        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
        " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
        "  AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id"
        " LEFT JOIN ComplementoRota AS Inicial ON Inicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id"
        " LEFT JOIN ComplementoRota AS Final ON Final.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id");
    std::unique_ptr<TKyZReadOnlyQuery> q;
    // A stored trip has stops of its own in ViagemItem. A new one has none yet, so they are taken
    // from the schedule, limited to stops with a validity period that covers the departure date
    // and isn't cancelled. A missing start or end leaves that side open: a period from 1 March
    // without an end covers 10 March.
    if (!cdsViagem->FieldByName("Viagem_Id").IsNull())
        q = KyOpenQuery(DM->Connection,
                        QStringLiteral("SELECT Seccionamento.Codigo, Seccionamento.Nome FROM ViagemItem AS Item"
                                       " JOIN Viagem ON Viagem.Id = Item.Viagem_Id"
                                       " JOIN Horario ON Horario.Id = Viagem.Horario_Id")
                            + rota + QStringLiteral(" WHERE Item.Viagem_Id = :Viagem_Id") + ordem,
                        {{"Viagem_Id", cdsViagem->FieldByName("Viagem_Id").AsInteger()}});
    else
        q = KyOpenQuery(
            DM->Connection,
            QStringLiteral("SELECT Seccionamento.Codigo, Seccionamento.Nome FROM HorarioItem AS Item"
                           " JOIN Horario ON Horario.Id = Item.Horario_Id")
                + rota
                + QStringLiteral(
                    " WHERE Item.Horario_Id = :Horario_Id AND EXISTS(SELECT 1 FROM HorarioItemDetalhe"
                    " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
                    " WHERE HorarioItemDetalhe.HorarioItem_Id = Item.Id"
                    " AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :Data)"
                    " AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :Data)"
                    " AND NOT EXISTS(SELECT 1 FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id))")
                + ordem,
            {{"Horario_Id", cdsViagem->FieldByName("Horario_Id").AsInteger()},
             {"Data", cdsViagem->FieldByName("DataSaida").AsDateTime(), ftDate}});
    // Both queries return code and name in this order, so the display settings by position fit
    // either one.
    q->FieldAt(0).setDisplayLabel(QStringLiteral("Código"));
    q->FieldAt(0).setDisplayWidth(10);
    q->FieldAt(1).setDisplayWidth(45);
    // The query still belongs to q and is freed when this method returns, after the dialog has
    // used it.
    ConsultaDlg(q.get(), 400, 400, QStringLiteral("Seccionamentos"),
                QStringLiteral("Estes são os seccionamentos disponíveis para a viagem selecionada."));
}

// Saves the trips left in the preview. Stored trips are in the list too, each with its number, and
// the engine gets them along with the new ones.
void TFGerarViagemDlg::Concluir()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    std::vector<TViagemGerada> lista;
    {
        // Keeps the grid still during the walk and puts the cursor back afterwards. The inner
        // block ends this before the progress window opens and the saving starts.
        const DisabledControls quieto(*cdsViagem, DisabledControls::RestoreCursor);
        for (cdsViagem->First(); !cdsViagem->Eof(); cdsViagem->Next()) {
            TViagemGerada v;
            // The column table turned the 0 of a new trip into NULL, and reading the field as an
            // integer is meant to give that 0 back to the engine.
            v.Viagem_Id = cdsViagem->FieldByName("Viagem_Id").AsInteger();
            v.Horario_Id = cdsViagem->FieldByName("Horario_Id").AsInteger();
            v.TipoVeiculo_Id = cdsViagem->FieldByName("TipoVeiculo_Id").AsInteger();
            v.VizoPoltrona_Id = cdsViagem->FieldByName("VizoPoltrona_Id").AsInteger();
            v.Tipo = cdsViagem->FieldByName("Tipo").AsString();
            v.DataSaida = cdsViagem->FieldByName("DataSaida").AsDateTime();
            v.HoraSaida = cdsViagem->FieldByName("HoraSaida").AsDateTime();
            v.VendaPassagem = cdsViagem->FieldByName("VendaPassagem").AsBoolean();
            // The weekday name and the holiday flag serve the preview and are not copied back, so
            // in this list they hold the defaults of TViagemGerada.
            v.Intermediaria = cdsViagem->FieldByName("Intermediaria").AsBoolean();
            lista.push_back(v);
        }
    }

    TKyProgressDlg progresso;
    progresso.setCaption(SAguardeGeracao);
    // One step for each row in the list, whether the trip is new or already stored.
    progresso.setMax(int(lista.size()));
    progresso.Show();
    // A failure closes the window as it goes.
    Geradas = FGeracao->Concluir(lista, [&progresso] { progresso.StepIt(true); });
    progresso.Close();
    // No ids returned means that nothing was created. The method then returns normally, so the
    // finish handler goes on as after a save, but Cadastro isn't opened.
    if (Geradas.isEmpty()) {
        WarningMsg(QStringLiteral("Nenhum registro foi gerado nesta operação."));
        return;
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    // The caller may pass no form, and then the ids are just kept in Geradas.
    if (Cadastro) {
        QStringList ids;
        for (int id : Geradas)
            ids << QString::number(id);
        // Filters the form to the new trips: ids 12 and 13 give "Viagem.Id IN (12,13)". The list
        // can't be empty here, which matters because SQL rejects an empty IN list.
        Cadastro->Exibir(QStringLiteral("Viagem.Id IN (") + ids.join(u',') + QLatin1Char(')'));
    }
}

// Creates a new dialog for each call, fills in what the caller knows and waits until it is closed;
// the smart pointer then frees it. Empty texts are allowed for each parameter.
void AbrirGerarViagem(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                      const QString& DataInicial, const QString& DataFinal, TFBaseAssDB* Cadastro)
{
    std::unique_ptr<TFGerarViagemDlg> dlg(CreateForm<TFGerarViagemDlg>());
    dlg->Cadastro = Cadastro;
    dlg->edtLinha_Codigo->setText(Linha_Codigo);
    // A blank code isn't looked up, since there is no line to describe yet. A filled one is
    // validated so that its description and type appear when the dialog opens.
    if (!Linha_Codigo.trimmed().isEmpty())
        dlg->edtLinha_Codigo->Validate();
    dlg->edtHorario_HoraSaida->setText(HoraSaida);
    // An empty text leaves the combo on its default, "Ida"; setting it would lose that choice.
    if (!Sentido.isEmpty())
        dlg->cbxHorario_Sentido->setText(Sentido);
    if (!DataInicial.isEmpty())
        dlg->edtDataInicial->setText(DataInicial);
    if (!DataFinal.isEmpty())
        dlg->edtDataFinal->setText(DataFinal);
    dlg->ShowModal();
}

// Opens the dialog with no parameters known: the direction keeps its default and the user fills in
// the line, the time and the dates.
void AbrirGerarViagem(TFBaseAssDB* Cadastro)
{
    AbrirGerarViagem(QString(), QString(), QString(), QString(), QString(), Cadastro);
}
