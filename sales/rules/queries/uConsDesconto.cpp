/*
 * Shows, in a two-page wizard, which effective discount a described sale would get and which
 * discounts its seats have. Moving forward from the parameters page runs Consultar, which
 * validates the fields, searches the effective rule and fills the result page before it is shown.
 * The seat list is loaded when no particular seat was given. The form opens either on its own with
 * defaults from the session, or modally with parameters handed over by another caller. Codes carry
 * a validated mark throughout: whoever fills a code together with its name sets the mark, and
 * ValidarCodigos looks up the remaining ones.
 */
#include "uConsDesconto.h"

#include "ConsultasPreco.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyDescontoTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uCadDesconto.h"
#include "uConsHorarioAlvos.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uLocalizarHorarioDlg.h"
#include "uMenuPrincipal.h"
#include "uParametrosVenda.h"

#include <QAction>
#include <QPushButton>

#include <deque>

namespace {

// The placeholder takes the field's label, as in "O campo 'Linha' não pode ficar em branco."
const QString SMsgEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");

} // namespace

namespace consDesconto {

// One table serves both ends of the grid: Preparar creates the data set's columns from it and
// Consultar fills the rows through the same member pointers. A column's name may differ from its
// member's, as "Desconto" does, which shows Percentual.
const TKyColunasLista<TDescontoPoltrona> colunasPoltrona{
    {"Desconto_Id", ftInteger, 0, "Ident.", 10, &TDescontoPoltrona::Desconto_Id},
    {"Poltrona", ftString, 40, "Poltrona", 40, &TDescontoPoltrona::Poltrona},
    {"Desconto", ftCurrency, 0, "Desconto %", 10, &TDescontoPoltrona::Percentual, {}, "#,##0.00%"},
};

} // namespace consDesconto

// Builds the controls of both pages and links the codes to their descriptions. No default values
// from the session are set here; they come with Preparar.
TFConsDesconto::TFConsDesconto(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsDesconto"));
    setWindowTitle(QStringLiteral("Consultar descontos"));
    resize(720, 520);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar."));
    // Shared by the five section rows below and alive until the controls are built. Adding at the
    // end of a deque leaves references to its earlier elements valid, which a vector would not
    // guarantee.
    std::deque<QByteArray> nomes;
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Name = "edtDataSaida", .Caption = "Data da saída", .Width = 11, .DataType = dtDate, .Into = &edtDataSaida},
         {.Kind = ckComboEdit, .Name = "edtHoraSaida", .Caption = "Hora da saída", .Width = 6,
          .OnButtonClick = [this](QObject*) { edtHoraSaidaButtonClick(); }, .Beside = true, .DataType = dtShortTime,
          .Into = &edtHoraSaida},
         {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
          .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
         {.Name = "edtDataVenda", .Caption = "Data da venda", .Width = 11, .Beside = true, .DataType = dtDate,
          .Into = &edtDataVenda}},
        LinhasSecaoVenda(nomes, "Origem", "Origem", [this](QObject*) { BuscarSecaoVenda(edtOrigem_Codigo, edtOrigem_Nome, false); },
                         &edtOrigem_Codigo, &edtOrigem_Nome),
        LinhasSecaoVenda(nomes, "Destino", "Destino", [this](QObject*) { BuscarSecaoVenda(edtDestino_Codigo, edtDestino_Nome, false); },
                         &edtDestino_Codigo, &edtDestino_Nome),
        LinhasSecaoVenda(nomes, "Agencia", "Agência", [this](QObject*) { BuscarSecaoVenda(edtAgencia_Codigo, edtAgencia_Nome, true); },
                         &edtAgencia_Codigo, &edtAgencia_Nome),
        LinhasCodigoNome({.Name = "edtFuncionario_Codigo", .Caption = "Funcionário", .Width = 8,
                          .Into = &edtFuncionario_Codigo},
                         "edtFuncionario_NomeUsual", &edtFuncionario_NomeUsual),
        {{.Name = "edtDataViagem", .Caption = "Data da viagem", .Width = 11, .DataType = dtDate, .Into = &edtDataViagem}},
        LinhasSecaoVenda(nomes, "Embarque", "Embarque", [this](QObject*) { BuscarSecaoVenda(edtEmbarque_Codigo, edtEmbarque_Nome, false); },
                         &edtEmbarque_Codigo, &edtEmbarque_Nome),
        LinhasSecaoVenda(nomes, "Desembarque", "Desmbarque",
                         [this](QObject*) { BuscarSecaoVenda(edtDesembarque_Codigo, edtDesembarque_Nome, false); },
                         &edtDesembarque_Codigo, &edtDesembarque_Nome),
        {{.Name = "edtPoltrona", .Caption = "Poltrona", .Width = 6, .DataType = dtInteger, .Default = 0,
          .Into = &edtPoltrona}},
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); }, .DataType = dtInteger,
                          .OnValidate = [this](QObject*) {
                              // The description is looked up by line and type together, so the
                              // line has to be filled in before this runs. Verificar takes an
                              // empty description as an unknown type.
                              edtTipoVeiculo_Descricao->setText(DescricaoTipoVeiculoLinha(
                                  edtLinha_Codigo->Text(), edtTipoVeiculo_Id->Text())); },
                          .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
    }));
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    LigarCodigo(edtFuncionario_Codigo, {edtFuncionario_NomeUsual}, ligacaoCodigo::Funcionario());

    // Created before the result page, which receives it as its source.
    dtsPoltronas = FontePagina(this, "Poltronas", cdsPoltronas, false);
    // clang-format off
    pagDesconto = MontarPagina(this, {.Name = "pagDesconto", .Title = "Descontos",
        .Subtitle = "Desconto efetivo e limite para desconto.", .Source = dtsPoltronas, .Rows = {
            {.Kind = ckGroup, .Name = "grpDescontoEfetivo", .Caption = "  Desconto efetivo  ", .Rows = {
                {.Name = "edtDescontoEfetivo_Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
                 .Into = &edtDescontoEfetivo_Id},
                {.Name = "edtDescontoEfetivo_Descricao", .Caption = "Descrição", .Beside = true, .ReadOnly = true,
                 .Into = &edtDescontoEfetivo_Descricao},
                {.Name = "edtDescontoEfetivo_Percentagem", .Caption = "Percentagem", .Width = 10, .ReadOnly = true,
                 .DataType = dtCurrency, .DisplayFormat = "#,##0.00%", .Into = &edtDescontoEfetivo_Percentagem},
                {.Kind = ckButton, .Name = "btnDescontoEfetivo_Detalhes", .Caption = "Detalhes", .Beside = true,
                 .OnChange = [this](QObject*) { btnDescontoEfetivo_DetalhesClick(); },
                 .Into = &btnDescontoEfetivo_Detalhes},
                {.Name = "edtDescontoEfetivo_TipoTarifa", .Caption = "Tipo de tarifa", .Width = 12, .Beside = true,
                 .ReadOnly = true, .Into = &edtDescontoEfetivo_TipoTarifa},
                {.Name = "edtDescontoEfetivo_MsgPassagem", .Caption = "Mensagem para imprimir na passagem",
                 .ReadOnly = true, .Into = &edtDescontoEfetivo_MsgPassagem},
            }},
            {.Kind = ckGroup, .Name = "grpDescontoPoltrona", .Caption = "  Desconto por poltrona  ", .Rows = {
                {.Kind = ckGrid, .Name = "GridPoltronas", .Into = &GridPoltronas},
            }, .Into = &grpDescontoPoltrona},
        }});
    // clang-format on
    GridPoltronas->setReadOnly(true);
    setActiveControl(edtLinha_Codigo->Editor());
}

// An active seat data set marks the form as prepared. The modal opening prepares it before
// showing, so this call serves the form that is shown directly.
void TFConsDesconto::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!cdsPoltronas->Active())
        Preparar();
}

void TFConsDesconto::Preparar()
{
    TFBaseAssMap::Preparar();
    // Going past this point a second time would create the columns again and let LimparParametros
    // overwrite parameters already filled in.
    if (cdsPoltronas->Active())
        return;
    consDesconto::colunasPoltrona.Criar(*cdsPoltronas);
    LimparParametros();
}

// Gives a new query its starting values: today for departure and sale, the first direction, the
// session's employee and no particular seat. The session's section serves as both origin and
// agency.
void TFConsDesconto::LimparParametros()
{
    TFBaseAssMap::LimparParametros();
    const TKySession& s = GetSession();
    const TDateTime hoje = TDateTime::today();
    edtDataSaida->setAsDate(hoje);
    edtDataVenda->setAsDate(hoje);
    cbxHorario_Sentido->setItemIndex(0);
    edtOrigem_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtOrigem_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtAgencia_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgencia_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtFuncionario_Codigo->setText(s.GetAsString(QStringLiteral("Funcionario_Codigo")));
    edtFuncionario_NomeUsual->setText(s.GetAsString(QStringLiteral("Funcionario_NomeUsual")));
    edtPoltrona->setAsInteger(0);
    // These codes came from the session together with their names, so they are marked as validated
    // and ValidarCodigos does not look them up again. The list holds the codes set above that have
    // a name beside them.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtOrigem_Codigo), static_cast<TKyEdit*>(edtAgencia_Codigo),
                       static_cast<TKyEdit*>(edtFuncionario_Codigo)})
        e->setValidated(true);
}

// Replaces the defaults with the caller's sale. The seat is not among the values set, so it keeps
// the zero from LimparParametros and the query will list the seat discounts.
void TFConsDesconto::Preencher(const TConsDescontoParametros& P)
{
    edtLinha_Codigo->setText(P.Linha_Codigo);
    edtLinha_Descricao->setText(P.Linha_Descricao);
    edtDataSaida->setAsDate(P.DataSaida);
    edtHoraSaida->setAsShortTime(P.HoraSaida);
    cbxHorario_Sentido->setItemIndex(P.Sentido);
    edtDataVenda->setAsDate(P.DataVenda);
    // A missing trip date has to leave the field blank, because Consultar decides by the blank
    // field whether the sale has one.
    if (P.DataViagem.isZero())
        edtDataViagem->setText(QString());
    else
        edtDataViagem->setAsDate(P.DataViagem);
    // This array and the next are read in parallel by index: the pairs must stay in the same
    // order, and a new one needs an entry in both and a higher loop limit.
    const std::pair<TKyComboEdit*, TKyEdit*> secoes[] = {{edtOrigem_Codigo, edtOrigem_Nome},
                                                         {edtDestino_Codigo, edtDestino_Nome},
                                                         {edtEmbarque_Codigo, edtEmbarque_Nome},
                                                         {edtDesembarque_Codigo, edtDesembarque_Nome},
                                                         {edtAgencia_Codigo, edtAgencia_Nome}};
    const std::pair<QString, QString> valores[] = {{P.Origem_Codigo, P.Origem_Nome},
                                                   {P.Destino_Codigo, P.Destino_Nome},
                                                   {P.Embarque_Codigo, P.Embarque_Nome},
                                                   {P.Desembarque_Codigo, P.Desembarque_Nome},
                                                   {P.Agencia_Codigo, P.Agencia_Nome}};
    for (int i = 0; i < 5; ++i) {
        secoes[i].first->setText(valores[i].first);
        secoes[i].second->setText(valores[i].second);
        // The name came with the code, so no lookup is needed. A blank code gets the mark too;
        // Verificar still refuses it where the field is required.
        secoes[i].first->setValidated(true);
    }
    edtLinha_Codigo->setValidated(true);
    // An id of zero or less becomes a blank field. Just the id is filled in, so this code is not
    // marked here; the ValidarCodigos call at the end can find its description with the line set
    // above.
    edtTipoVeiculo_Id->setText(P.TipoVeiculo_Id > 0 ? QString::number(P.TipoVeiculo_Id) : QString());
    edtFuncionario_Codigo->setText(P.Funcionario_Codigo);
    edtFuncionario_NomeUsual->setText(P.Funcionario_NomeUsual);
    edtFuncionario_Codigo->setValidated(true);
    ValidarCodigos();
}

// Runs the lookup of each code that is not yet marked as validated, so names already filled in
// from the session, a search or the caller are left alone. The casts give the mixed edit types one
// pointer type, which the braced list needs.
void TFConsDesconto::ValidarCodigos()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtOrigem_Codigo),
                       static_cast<TKyEdit*>(edtDestino_Codigo), static_cast<TKyEdit*>(edtAgencia_Codigo),
                       static_cast<TKyEdit*>(edtFuncionario_Codigo), static_cast<TKyEdit*>(edtEmbarque_Codigo),
                       static_cast<TKyEdit*>(edtDesembarque_Codigo), static_cast<TKyEdit*>(edtTipoVeiculo_Id)})
        if (!e->Validated())
            e->Validate();
}

// Stops at the first field that fails, with the error raised on its editor. Boarding, alighting,
// trip date and seat may stay blank, as Consultar has a meaning for their absence.
void TFConsDesconto::Verificar()
{
    // Must come first: the checks below judge a code by the name beside it, and a code without its
    // lookup would still show an empty or earlier name.
    ValidarCodigos();
    const auto emBranco = [](TKyEdit* e, const char* rotulo) {
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), SMsgEmBranco, {QString::fromUtf8(rotulo)});
    };
    // An empty name is the sign of an unknown code. It is tested after emBranco, so that a blank
    // field gets its own message instead of being reported as not registered.
    const auto semNome = [](TKyEdit* codigo, TKyEdit* nome, const char* msg) {
        if (nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), QString::fromUtf8(msg), {codigo->Text()});
    };
    emBranco(edtLinha_Codigo, "Linha");
    semNome(edtLinha_Codigo, edtLinha_Descricao, "Linha não cadastrada ou indisponível: %s");
    emBranco(edtHoraSaida, "Hora da saída");
    emBranco(edtDataVenda, "Data da venda");
    emBranco(edtOrigem_Codigo, "Origem");
    semNome(edtOrigem_Codigo, edtOrigem_Nome, "Seccionamento não cadastrado ou indisponível: %s");
    emBranco(edtDestino_Codigo, "Destino");
    semNome(edtDestino_Codigo, edtDestino_Nome, "Seccionamento não cadastrado ou indisponível: %s");
    emBranco(edtAgencia_Codigo, "Agência");
    semNome(edtAgencia_Codigo, edtAgencia_Nome, "Agência não cadastrada ou indisponível: %s");
    emBranco(edtTipoVeiculo_Id, "Tipo de veículo");
    // Checked apart from semNome because this message formats the code as a number.
    if (edtTipoVeiculo_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtTipoVeiculo_Id->Editor(),
                             QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"),
                             {Variant(edtTipoVeiculo_Id->AsInteger())});
    emBranco(edtFuncionario_Codigo, "Funcionário");
    semNome(edtFuncionario_Codigo, edtFuncionario_NomeUsual, "Funcionário não cadastrado ou indisponível: %s");
}

// Runs the whole query: the checks, the search of the effective rule, its display, and the seat
// list when no seat was given. Everything is read from the controls again, so each run reflects
// the parameters as they are now.
void TFConsDesconto::Consultar()
{
    Verificar();
    const bool comViagem = !edtDataViagem->IsNull();
    const TDateTime viagem = comViagem ? edtDataViagem->AsDate() : TDateTime();
    const int funcionario = DM->Funcionario_Id(edtFuncionario_Codigo->Text().trimmed(), QString());
    // A blank seat counts as zero, which stands for no particular seat. Other values are held
    // between 0 and 255, so 300 becomes 255 and a negative number becomes 0.
    const int poltrona = std::clamp(edtPoltrona->IsNull() ? 0 : edtPoltrona->AsInteger(), 0, 255);

    TKyDescontoBusca b;
    b.Connection = &DM->ConnectionLeitura;
    b.Tipos = {dtEfetivo};
    // The search takes one date for the sale: the trip date when sales by travel date are in force
    // for it, otherwise the sale date typed. CalcularTarifaCategoria chooses its operation date in
    // the same way.
    b.DataVenda = comViagem && DM->VendaPorDataViagemVigencia(viagem) ? viagem : edtDataVenda->AsDate();
    if (comViagem)
        b.DataViagem = viagem;
    b.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    b.DataSaida = edtDataSaida->AsDate();
    b.HoraSaida = edtHoraSaida->AsShortTime();
    b.Horario_Sentido = cbxHorario_Sentido->Text();
    b.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    b.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    b.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    b.Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    b.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    b.TipoVeiculo_Id = edtTipoVeiculo_Id->AsInteger();
    b.Funcionario_Id = funcionario;
    b.Poltrona = poltrona;
    // This query has no fare to discount; what it wants from the search is the rule, not an
    // amount.
    b.Tarifa = Currency();
    b.Buscar();
    const TKyDescontoRegra& regra = b.Efetivo();
    // A rule counts as found when it has a percentage or a fare value above zero. With both at
    // zero the boxes are emptied, whatever id the search returned, and the details button stays
    // off as a result.
    const bool achou = regra.Percentagem > Currency() || regra.ValorTarifa > Currency();
    edtDescontoEfetivo_Id->setText(achou ? QString::number(regra.Id) : QString());
    edtDescontoEfetivo_Descricao->setText(achou ? regra.Descricao : QString());
    if (achou)
        edtDescontoEfetivo_Percentagem->setAsCurrency(regra.Percentagem);
    else
        edtDescontoEfetivo_Percentagem->setText(QString());
    edtDescontoEfetivo_TipoTarifa->setText(achou ? regra.TipoTarifa : QString());
    edtDescontoEfetivo_MsgPassagem->setText(achou ? regra.MsgPassagem : QString());

    // Emptied and hidden before the early return, so that seats from a previous query do not
    // remain beside the result for a single seat.
    cdsPoltronas->EmptyDataSet();
    grpDescontoPoltrona->setVisible(false);
    if (poltrona != 0)
        return;
    grpDescontoPoltrona->setVisible(true);
    TVendaDesconto venda;
    venda.Linha_Codigo = b.Linha_Codigo;
    venda.Sentido = b.Horario_Sentido;
    // The sale date goes as typed, with the trip date beside it; the choice made for b.DataVenda
    // is not carried over to the seat routine.
    venda.DataVenda = edtDataVenda->AsDate();
    // Without a trip date this is a zero date, which ConsultarDescontosPoltrona sends as NULL.
    venda.DataViagem = viagem;
    venda.DataSaida = b.DataSaida;
    // TVendaDesconto wants the time as text with seconds, so a departure at 14:30 goes as
    // "14:30:00".
    venda.HoraSaida = edtHoraSaida->AsShortTime().toQTime().toString(QStringLiteral("hh:mm:ss"));
    venda.Origem_Codigo = b.Origem_Codigo;
    venda.Destino_Codigo = b.Destino_Codigo;
    venda.Embarque_Codigo = b.Embarque_Codigo;
    venda.Desembarque_Codigo = b.Desembarque_Codigo;
    venda.Agencia_Codigo = b.Agencia_Codigo;
    venda.TipoVeiculo_Id = b.TipoVeiculo_Id;
    venda.Funcionario_Id = funcionario;
    // The seat routine runs on the main connection, unlike the search above, which uses the
    // reading one. A progressive effective rule passes its percentage along to be compounded with
    // each seat's.
    consDesconto::colunasPoltrona.Preencher(
        *cdsPoltronas, ConsultarDescontosPoltrona(DM->Connection, venda, regra.Progressivo == 1, regra.Percentagem));
}

void TFConsDesconto::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Tested after the inherited handler, which receives the target page by reference and may
    // change it. The query runs while the parameters page is still active, so an error from
    // Verificar appears beside the field it concerns; arriving from another page does not query
    // again.
    if (ToPage == pagDesconto && Assistente->activePage() == pagMestre)
        Consultar();
}

void TFConsDesconto::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    if (Assistente->activePage() != pagDesconto)
        return;
    // Blank text converts to zero, so the button is off when no rule was found, and also when the
    // user lacks the right to the discount rules. The id is already up to date, since the query
    // ran before the page changed.
    const bool regra = edtDescontoEfetivo_Id->Text().toInt() > 0;
    btnDescontoEfetivo_Detalhes->setEnabled(regra && DireitoRegraDesconto());
}

// Opens the discount registry filtered to the rule shown, for example "Desconto.Id = 42". Without
// a positive id there is nothing to open.
void TFConsDesconto::btnDescontoEfetivo_DetalhesClick()
{
    const int regra = edtDescontoEfetivo_Id->Text().toInt();
    if (regra <= 0)
        return;
    TFBaseAssDB::ClassExibir<TFCadDesconto>(QStringLiteral("Desconto.Id = ") + QString::number(regra));
}

void TFConsDesconto::edtHoraSaidaButtonClick()
{
    THorario h;
    const QString linha = edtLinha_Codigo->Text().trimmed();
    // With a line typed, the search is limited to its schedules; with none, it covers schedules
    // without that filter. A search that returns false leaves the fields as they were.
    if (!(linha.isEmpty() ? LocalizarHorario(h, QString()) : GetBusca().HorarioLinha(h, linha)))
        return;
    // The chosen schedule may bring the line with it, which matters when none was typed. Its
    // description is fetched here, so the code is marked as validated.
    if (!h.Linha.Codigo.isEmpty()) {
        edtLinha_Codigo->setText(h.Linha.Codigo);
        edtLinha_Descricao->setText(DM->Linha_Descricao(h.Linha.Codigo));
        edtLinha_Codigo->setValidated(true);
    }
    edtHoraSaida->setAsShortTime(h.HoraSaida);
    // The direction must match one of the combo's fixed items, "Ida" or "Volta".
    cbxHorario_Sentido->setText(h.Sentido);
}

// Works on the controls it is given rather than on a form's members, so it can serve any form with
// a line and a vehicle type. The search gets the trimmed line code, and a search without a choice
// changes nothing.
void BuscarTipoVeiculoLinha(const TKyComboEdit& Linha, TKyComboEdit& Id, TKyEdit& Descricao)
{
    TTipoVeiculoLinha t;
    if (!GetBusca().TipoVeiculoLinha(t, Linha.Text().trimmed()))
        return;
    Id.setText(QString::number(t.TipoVeiculo.Id));
    Descricao.setText(t.TipoVeiculo.Descricao);
    // The description was filled in from the search result, so ValidarCodigos need not look it up.
    Id.setValidated(true);
}

void TFConsDesconto::edtTipoVeiculo_IdButtonClick()
{
    BuscarTipoVeiculoLinha(*edtLinha_Codigo, *edtTipoVeiculo_Id, *edtTipoVeiculo_Descricao);
}

TFConsDesconto* ExibirConsDesconto()
{
    return ShowForm<TFConsDesconto>(nullptr);
}

// Opens the query over a given sale and returns when the window closes; the form is then destroyed
// by its unique_ptr, also when an exception passes through. Nothing is queried on opening: the
// user moves forward from the parameters page to run it.
void AbrirConsDescontoModal(const TConsDescontoParametros& P)
{
    std::unique_ptr<TFConsDesconto> form(CreateForm<TFConsDesconto>(nullptr));
    // Comes before the filling, because the first preparation ends by clearing the parameters and
    // would erase the caller's values if FormShow ran it later.
    form->Preparar();
    form->Assistente->setActivePage(form->pagMestre);
    // Fields that Preencher does not touch, such as the seat, take their defaults from here, so
    // this has to precede it.
    form->LimparParametros();
    form->Preencher(P);
    form->ShowModal();
}
