/*
 * Three-page wizard in which an agent types when a trip's coach reached and left one stop, plus
 * passengers, responsible staff and any reason for delay. Page one turns the vizo number into a
 * trip and the section into a stop of it; the later pages read these from shared members. Leaving
 * page one loads the crew, vehicles and any saved entry; leaving page two checks the times against
 * the clock and the neighbouring stops; Finish on page three checks again and saves. Arriving back
 * at page one clears everything. The opening functions attach the Finish handler before showing
 * the form.
 */
#include "uDigitacaoCarroTransito.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyFieldMessages.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uLocalizarViagemDlg.h"
#include "uMsgDadosDlg.h"
#include "uParametro.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>

namespace {

const QString SMsgEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SMsgAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SMsgImportada = QStringLiteral(
    "Os tempos de chegada e saída para essa viagem e seccionamento foram importados e não podem ser alterados.\r\n\r\n"
    "Se for preciso informar o motivo do atraso, clique em Avançar.");

// Typed in, or shown only: a click still reaches a shown one, as the page's read-only rows.
void Editavel(TKyEdit* e, bool sim)
{
    // VerificarPassageiros reads this flag back to decide whether a passenger count is mandatory,
    // so it affects more than typing.
    e->setReadOnly(!sim);
    // ClickFocus takes the edit out of the Tab order; StrongFocus accepts both Tab and click.
    e->Editor()->setFocusPolicy(sim ? Qt::StrongFocus : Qt::ClickFocus);
}

// A whole number in 0..99 typed in a passenger edit; -1 when it is not.
int Passageiros(const TKyEdit* e)
{
    bool ok = false;
    const int n = e->Text().trimmed().toInt(&ok);
    // Blank text fails the conversion too, so it gives -1 just as "abc", "-3" or "100" do. A
    // caller that needs a separate message for blank must test for it first.
    return ok && n >= 0 && n <= 99 ? n : -1;
}

// Both edits must be filled: the callers test IsNull on the date and on the time before joining
// them.
TDateTime DataHora(const TKyEdit* data, const TKyEdit* hora)
{
    return TDateTime::fromQDateTime(QDateTime(data->AsDate().toQDate(), hora->AsShortTime().toQTime()));
}

} // namespace

// Each row's Into receives the address of a member, so an edit can be used only after the
// MontarPagina call that names it. That is why the fonts, the events and the final Limpar come
// after all three pages.
TFDigitacaoCarroTransito::TFDigitacaoCarroTransito(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDigitacaoCarroTransito"));
    setWindowTitle(QStringLiteral("Digitar carro em trânsito"));
    resize(720, 520);
    using K = TKyJvWizardButtonKind;

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os dados principais e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = {
            {.Kind = ckGroup, .Caption = " Viagem ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtViagem_VizoViagem", .Caption = "Nº do vizo", .Width = 8,
                 .DataType = dtInteger, .Into = &edtViagem_VizoViagem},
                LinhaLeitura({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6, .Beside = true,
                    .Into = &edtLinha_Codigo}),
                LinhaLeitura({.Name = "edtLinha_Tipo", .Caption = "Tipo", .Width = 12, .Beside = true,
                    .Into = &edtLinha_Tipo}),
                LinhaLeitura({.Name = "edtViagem_DataSaida", .Caption = "Data saída", .Width = 10,
                    .DataType = dtDate, .Into = &edtViagem_DataSaida}),
                LinhaLeitura({.Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
                    .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}),
                LinhaLeitura({.Name = "edtViagem_Intermediaria", .Caption = "Intermediária?", .Width = 6,
                    .Beside = true, .Into = &edtViagem_Intermediaria}),
                LinhaLeitura({.Name = "edtViagem_Descricao", .Caption = "Itinerário", .Width = 40,
                    .Into = &edtViagem_Descricao}),
                LinhaLeitura({.Name = "edtEmpresa", .Caption = "Empresa", .Width = 18, .Into = &edtEmpresa}),
                LinhaLeitura({.Name = "edtCategoria", .Caption = "Categoria", .Width = 20, .Beside = true,
                    .Into = &edtCategoria}),
            }},
            {.Kind = ckGroup, .Caption = " Seccionamento ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Caption = "Código", .Width = 6,
                 .StrZero = 4, .Into = &edtSeccionamento_Codigo},
                LinhaLeitura({.Name = "edtSeccionamento_Nome", .Caption = "Nome", .Beside = true,
                    .Into = &edtSeccionamento_Nome}),
            }},
        }});

    // The arrival and the departure: the scale's crew and vehicle, and the times the agent types.
    const auto grupo = [](const char* titulo, const char* motorista, const char* cobrador,
                          const char* veiculo, const char* placa, const char* data, const char* hora,
                          const char* dica, TKyEdit** Motorista, TKyEdit** Cobrador, TKyEdit** Veiculo,
                          TKyEdit** Placa, TKyEdit** Data, TKyEdit** Hora) {
        // The crew, vehicle and plate are filled by SairPrincipal from the stop found; the date
        // and the time are the part the agent types, and they are locked when the entry was
        // imported.
        return TKyLayoutRow{.Kind = ckGroup, .Caption = titulo, .Rows = {
            LinhaLeitura({.Name = motorista, .Caption = "Motorista", .Width = 50, .Into = Motorista}),
            LinhaLeitura({.Name = cobrador, .Caption = "Cobrador", .Width = 40, .Into = Cobrador}),
            LinhaLeitura({.Name = veiculo, .Caption = "Veículo", .Width = 8, .Beside = true, .Into = Veiculo}),
            LinhaLeitura({.Name = placa, .Caption = "Placa", .Width = 9, .Beside = true, .Into = Placa}),
            {.Name = data, .Caption = "Data", .Width = 10, .DataType = dtDate, .Into = Data},
            {.Name = hora, .Caption = "Hora", .Hint = dica, .Width = 6, .Beside = true, .DataType = dtShortTime,
             .Into = Hora},
        }};
    };
    // Finish is visible here but not enabled, because the entry is saved from the third page.
    pagChegadaSaida = MontarPagina(this, {.Name = "pagChegadaSaida", .Title = "Chegada e saída",
        .Subtitle = "Dados relativos à chegada e saída do veículo.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Next, K::Cancel},
        .Rows = {
            grupo(" Chegada ", "edtMotoristaChegada", "edtCobradorChegada", "edtVeiculoChegada", "edtPlacaChegada",
                  "edtDataChegada", "edtHoraChegada", "Hora que chegou", &edtMotoristaChegada, &edtCobradorChegada,
                  &edtVeiculoChegada, &edtPlacaChegada, &edtDataChegada, &edtHoraChegada),
            grupo(" Saída ", "edtMotoristaSaida", "edtCobradorSaida", "edtVeiculoSaida", "edtPlacaSaida",
                  "edtDataSaida", "edtHoraSaida", "Hora que saiu", &edtMotoristaSaida, &edtCobradorSaida,
                  &edtVeiculoSaida, &edtPlacaSaida, &edtDataSaida, &edtHoraSaida),
            {.Kind = ckCheckBox, .Name = "ckbImportado", .Caption = "Digitação de carro importada", .ReadOnly = true,
             .Into = &ckbImportado},
        }});

    const auto codigo = [](const char* nome, const char* legenda, int largura, TKyDataType tipo, TKyComboEdit** into) {
        return TKyLayoutRow{.Kind = ckComboEdit, .Name = nome, .Caption = legenda, .Width = largura,
                            .DataType = tipo, .Into = into};
    };
    // Desembarcaram carries the same handler although CalcularDesembarque writes it. Running it
    // again gives the same text, so the recalculation settles.
    const auto passageiros = [this](const char* nome, const char* legenda, TKyEdit** into, bool leitura = false) {
        return TKyLayoutRow{.Name = nome, .Caption = legenda, .Width = 6, .Beside = true, .ReadOnly = leitura,
                            .TabStop = !leitura, .OnChange = [this](QObject*) { CalcularDesembarque(); },
                            .Into = into};
    };
    pagDadosAdicionais = MontarPagina(this, {.Name = "pagDadosAdicionais", .Title = "Dados adicionais",
        .Subtitle = "Informe os dados adicionais e confirme.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            {LinhaLeitura({.Name = "edtProximaParada", .Caption = "Próxima parada", .Width = 40,
                .Into = &edtProximaParada})},
            LinhasCodigoNome(codigo("edtResponsavel1_Codigo", "Responsável 1", 8, dtString, &edtResponsavel1_Codigo),
                             "edtResponsavel1_Nome", &edtResponsavel1_Nome),
            LinhasCodigoNome(codigo("edtResponsavel2_Codigo", "Responsável 2 (opcional)", 8, dtString,
                                    &edtResponsavel2_Codigo),
                             "edtResponsavel2_Nome", &edtResponsavel2_Nome),
            {{.Name = "edtObs", .Caption = "Observações", .Width = 60, .MaxLength = 255, .Into = &edtObs}},
            LinhasCodigoNome(codigo("edtCarroTransitoMotivo_Id", "Motivo do atraso", 6, dtInteger,
                                    &edtCarroTransitoMotivo_Id),
                             "edtCarroTransitoMotivo_Descricao", &edtCarroTransitoMotivo_Descricao),
            {{.Name = "edtMotivoAtraso", .Caption = "Complemento para o motivo do atraso", .Width = 60,
              .CharCase = ecUpperCase, .MaxLength = 255, .Into = &edtMotivoAtraso},
             {.Kind = ckGroup, .Name = "grpPassageiros", .Caption = " Passageiros ", .Rows = {
                 passageiros("edtPassChegada", "Chegaram", &edtPassChegada),
                 passageiros("edtPassDesembarque", "Desembarcaram", &edtPassDesembarque, true),
                 passageiros("edtPassEmbarque", "Embarcaram", &edtPassEmbarque),
                 passageiros("edtPassSaida", "Saíram", &edtPassSaida),
             }, .Into = &grpPassageiros}},
        })});
    // clang-format on
    QFont negrito = edtProximaParada->font();
    negrito.setBold(true);
    edtProximaParada->setFont(negrito);
    edtPassSaida->setFont(negrito);

    // Events.
    edtViagem_VizoViagem->OnValidate = [this](QObject*) { edtViagem_VizoViagemValidate(); };
    // Second way to choose a trip: a search dialog fills the same edits that
    // edtViagem_VizoViagemValidate fills from its query. A field added to one path has to be added
    // to the other.
    edtViagem_VizoViagem->OnButtonClick = [this](QObject*) {
        TViagem v;
        // Trips without a vizo number are filtered out, because VerificarViagemSeccionamento
        // refuses a blank number when the page is left.
        if (!LocalizarViagem(v, QStringLiteral("View_Viagem.Viagem_VizoViagem IS NOT NULL")))
            return;
        FViagem_Id = v.Id;
        edtViagem_VizoViagem->setAsInteger(v.VizoViagem);
        edtLinha_Codigo->setText(v.Linha.Codigo);
        edtLinha_Tipo->setText(v.Linha.Tipo);
        edtViagem_DataSaida->setAsDate(v.DataSaida);
        edtViagem_HoraSaida->setAsShortTime(v.HoraSaida);
        edtViagem_Descricao->setText(v.Descricao);
        // The capitals do no harm, since Intermediaria() compares without regard to case.
        edtViagem_Intermediaria->setText(v.Intermediaria ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        edtEmpresa->setText(v.Empresa.NomeUsual);
        edtCategoria->setText(v.TipoVeiculo.Descricao);
        grpPassageiros->setVisible(!Encomenda());
        // Marks the number as already looked up. Another validation would clear the chosen trip
        // and, where several trips share the number, ask for the choice again.
        edtViagem_VizoViagem->setValidated(true);
    };
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::Seccionamento(true));
    for (auto [codigo, nome] : {std::pair{edtResponsavel1_Codigo, edtResponsavel1_Nome},
                                std::pair{edtResponsavel2_Codigo, edtResponsavel2_Nome}}) {
        LigarCodigo(codigo, {nome}, ligacaoCodigo::Funcionario());
    }
    LigarCodigo(edtCarroTransitoMotivo_Id, {edtCarroTransitoMotivo_Descricao},
                ligacaoCodigo::CarroTransitoMotivo("Motivo do atraso não cadastrado ou indisponível: %s"));

    // Runs last because it touches edits of all three pages and puts the session's section in
    // place.
    Limpar();
}

void TFDigitacaoCarroTransito::FormShow()
{
    TFBaseAssMap::FormShow();
    // Applies on showing the same rule that AssistenteActivePageChanged applies on a page change,
    // since the form can be shown without any page having changed.
    pagDadosAdicionais->setPageEnabled(Assistente->activePage() != pagMestre);
    AtualizarBotoes();
}

void TFDigitacaoCarroTransito::closeEvent(QCloseEvent* Event)
{
    // The search in edtViagem_VizoViagemValidate receives this flag, so it is dropped on closing
    // and does not carry over to a later showing of the same form.
    FHorarioEncomenda = false;
    TFBaseAssMap::closeEvent(Event);
}

void TFDigitacaoCarroTransito::Limpar()
{
    // Keeps CalcularDesembarque from running while the passenger edits are only partly cleared.
    FLimpando = true;
    for (WizardPage* p : {pagMestre, pagChegadaSaida, pagDadosAdicionais})
        LimparParametros(p);
    FLimpando = false;
    // A trip id of zero means that no trip is chosen, and VerificarViagemSeccionamento refuses it.
    FViagem_Id = FViagemItem_Id = FViagemItem_TempoTotal = 0;
    FViagemItem_Primeiro = FViagemItem_Ultimo = false;
    FParada = {};
    FTemParada = false;
    ckbImportado->setChecked(false);
    // An imported entry may have locked these four edits, so they are opened again for the next
    // stop.
    for (TKyEdit* e : {edtDataChegada, edtHoraChegada, edtDataSaida, edtHoraSaida})
        Editavel(e, true);
    // A trip of type Encomenda may have hidden the group.
    grpPassageiros->setVisible(true);
    // The user's own section is the default, with code and name both taken from the session;
    // marking it validated spares a lookup until the code is changed.
    edtSeccionamento_Codigo->setText(GetSession().GetAsString("Seccionamento_Codigo"));
    edtSeccionamento_Nome->setText(GetSession().GetAsString("Seccionamento_Nome"));
    edtSeccionamento_Codigo->setValidated(true);
}

bool TFDigitacaoCarroTransito::Encomenda() const
{
    // An exact comparison, case included, with the type shown on page one. With no trip chosen the
    // edit is blank, so both this and Rodoviario() give false.
    return edtLinha_Tipo->Text() == QStringLiteral("Encomenda");
}

bool TFDigitacaoCarroTransito::Rodoviario() const
{
    return edtLinha_Tipo->Text() == QStringLiteral("Rodoviário");
}

bool TFDigitacaoCarroTransito::Intermediaria() const
{
    // The text may come from the query or from the search dialog, which writes SIM in capitals, so
    // case is ignored. A blank edit counts as no.
    return edtViagem_Intermediaria->Text().compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
}

void TFDigitacaoCarroTransito::edtViagem_VizoViagemValidate()
{
    // The previous trip is dropped before anything else, so that each early exit below leaves the
    // id at zero and the edits blank instead of showing a trip that no longer matches the number.
    FViagem_Id = 0;
    for (TKyEdit* e : {edtLinha_Codigo, edtLinha_Tipo, edtViagem_DataSaida, edtViagem_HoraSaida,
                       edtViagem_Intermediaria, edtViagem_Descricao, edtEmpresa, edtCategoria})
        e->setText(QString());
    // A blank number is no error at this point; VerificarViagemSeccionamento reports it when the
    // user tries to leave the page.
    if (edtViagem_VizoViagem->Text().trimmed().isEmpty())
        return;
    auto q = AbrirViagensVizo(DM->Connection, edtViagem_VizoViagem->AsInteger(), FHorarioEncomenda);
    // An unknown number is also left silent here. The id stays zero, and
    // VerificarViagemSeccionamento turns that into a message showing the number.
    if (q->Eof())
        return;
    // The same number can bring several trips, and then the user has to pick one from a grid.
    if (q->RecordCount() > 1) {
        const struct {
            const char* campo;
            const char* rotulo;
            int largura;
        } colunas[] = {{"Linha_Codigo", "Linha", 6},
                       {"Linha_Tipo", "Tipo", 20},
                       {"DataSaida", "Data saída", 10},
                       {"HoraSaida", "Hora saída", 5},
                       {"Intermediaria", "Intermediária?", 3},
                       {"Itinerario", "Itinerário", 30},
                       {"Empresa", "Empresa", 15},
                       {"Categoria", "Categoria", 25}};
        // All fields are hidden first, so the grid shows just the columns listed above, and the Id
        // read below stays out of sight.
        for (int i = 0; i < q->FieldCount(); ++i)
            q->FieldAt(i).setVisible(false);
        for (const auto& c : colunas) {
            Field& f = q->FieldByName(QLatin1String(c.campo));
            f.setVisible(true);
            f.setDisplayLabel(QString::fromUtf8(c.rotulo));
            f.setDisplayWidth(c.largura);
        }
        q->FieldByName(QStringLiteral("HoraSaida")).setDisplayFormat(QStringLiteral("hh:nn"));
        // Cancelling the choice throws, so the caller does not go on with a trip that was never
        // selected; the id is still zero from the start of the method.
        if (!MsgDadosSelecionar(q.get(), 750, 380, QStringLiteral("Viagem"),
                                QStringLiteral("Selecione a viagem e confirme.")))
            throw EAbort();
    }
    const auto texto = [&q](const char* f) { return q->FieldByName(QLatin1String(f)).AsString(); };
    // Reads the row on which the query now stands: the single one found, or the one picked in the
    // dialog.
    FViagem_Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    edtLinha_Codigo->setText(texto("Linha_Codigo"));
    edtLinha_Tipo->setText(texto("Linha_Tipo"));
    edtViagem_DataSaida->setAsDate(q->FieldByName(QStringLiteral("DataSaida")).AsDateTime());
    edtViagem_HoraSaida->setAsShortTime(q->FieldByName(QStringLiteral("HoraSaida")).AsDateTime());
    edtViagem_Intermediaria->setText(texto("Intermediaria"));
    edtViagem_Descricao->setText(texto("Itinerario"));
    edtEmpresa->setText(texto("Empresa"));
    edtCategoria->setText(texto("Categoria"));
    // Must follow the filling of edtLinha_Tipo, because Encomenda() reads that edit.
    grpPassageiros->setVisible(!Encomenda());
}

void TFDigitacaoCarroTransito::CalcularDesembarque()
{
    // Limpar and SairChegadaSaida raise this flag while they write the counts themselves.
    if (FLimpando)
        return;
    bool a = false, b = false, c = false;
    const int chegaram = edtPassChegada->Text().trimmed().toInt(&a);
    const int embarcaram = edtPassEmbarque->Text().trimmed().toInt(&b);
    const int sairam = edtPassSaida->Text().trimmed().toInt(&c);
    // Those who got off are what balances the other three: 30 arrived, 5 boarded and 28 left give
    // 30 + 5 - 28 = 7. The result stays blank unless all three are numbers and it is not negative,
    // so 10 + 0 - 12 = -2 shows nothing.
    const int d = chegaram + embarcaram - sairam;
    edtPassDesembarque->setText(a && b && c && d >= 0 ? QString::number(d) : QString());
}

QString TFDigitacaoCarroTransito::LinhaTipo() const
{
    return edtLinha_Tipo->Text();
}

void TFDigitacaoCarroTransito::VerificarViagemSeccionamento()
{
    // Validates first, so that a number typed but not yet looked up gets its trip before the id is
    // tested.
    edtViagem_VizoViagem->Validate();
    if (edtViagem_VizoViagem->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtViagem_VizoViagem->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Nº do vizo"))});
    // The number is known to be filled by now, so a zero id means that the search found no trip
    // for it.
    if (FViagem_Id == 0)
        RaiseControlErrorFmt(edtViagem_VizoViagem->Editor(), QStringLiteral("Vizo de viagem não cadastrado: %d"),
                             {Variant(edtViagem_VizoViagem->AsInteger())});
    edtSeccionamento_Codigo->Validate();
    const QString secc = edtSeccionamento_Codigo->Text().trimmed();
    if (secc.isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Código"))});
    // A blank name is the sign that the code was not found, because the name is filled together
    // with the code.
    if (edtSeccionamento_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {Variant(secc)});
}

namespace {

bool IgnorarVizinhos()
{
    TParametro p(&DM->Connection);
    // A capital S anywhere in the value is enough; an empty value or a small s keeps the checks
    // on. It turns off both VerificarPendente and VerificarVizinhos, and with the latter the tests
    // for an assigned vehicle and driver.
    return p.AsString(QStringLiteral("IgnorarSeccAnteriorDigitacao")).contains(QLatin1Char('S'));
}

} // namespace

void TFDigitacaoCarroTransito::VerificarPendente()
{
    if (IgnorarVizinhos())
        return;
    // Pendente names a section that has yet to make its entry. It comes from FParada, so
    // LocalizarParada has to run before this check, as both callers do. Trips of type Encomenda
    // are exempt.
    if (!FParada.Pendente.isEmpty() && !Encomenda())
        RaiseErrorFmt(QStringLiteral("O seccionamento \"%s\" ainda não digitou."), {Variant(FParada.Pendente)});
}

// Runs while page one is still active: it checks the trip and the section, finds the stop, and
// then fills page two and part of page three. Errors are thrown before the page changes.
void TFDigitacaoCarroTransito::SairPrincipal()
{
    TKyWaitDlg espera;
    espera.Show(SMsgAguarde);
    VerificarViagemSeccionamento();
    const QString secc = edtSeccionamento_Codigo->Text().trimmed();
    // Fills FParada, on which the later checks on neighbours, delay and passengers depend.
    FTemParada = LocalizarParada(DM->Connection, FViagem_Id, secc, FParada);
    if (!FTemParada)
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(),
                             QStringLiteral("O seccionamento %s não pertence à viagem."), {Variant(secc)});
    // The id is the key for reading and saving the entry, while the first and last flags decide
    // below and on page three which values apply at this stop.
    FViagemItem_Id = FParada.ViagemItem_Id;
    FViagemItem_TempoTotal = FParada.TempoTotal;
    FViagemItem_Primeiro = FParada.Primeiro;
    FViagemItem_Ultimo = FParada.Ultimo;
    VerificarPendente();

    edtProximaParada->setText(FParada.ProximaParada);
    edtVeiculoChegada->setText(FParada.VeiculoChegada_Codigo);
    edtPlacaChegada->setText(FParada.VeiculoChegada_Placa);
    edtVeiculoSaida->setText(FParada.VeiculoSaida_Codigo);
    edtPlacaSaida->setText(FParada.VeiculoSaida_Placa);
    edtCobradorChegada->setText(FParada.CobradorChegada);
    edtCobradorSaida->setText(FParada.CobradorSaida);
    edtMotoristaChegada->setText(FParada.MotoristaChegada);
    edtMotoristaSaida->setText(FParada.MotoristaSaida);

    // What was typed or loaded before is wiped ahead of reading the saved entry, because a stop
    // without one returns early and would otherwise keep the old values.
    for (TKyEdit* e : {edtDataChegada, edtHoraChegada, edtDataSaida, edtHoraSaida, edtPassChegada, edtPassEmbarque,
                       edtPassSaida, edtPassDesembarque, edtObs, edtMotivoAtraso,
                       static_cast<TKyEdit*>(edtCarroTransitoMotivo_Id), edtCarroTransitoMotivo_Descricao})
        e->setText(QString());
    ckbImportado->setChecked(false);
    for (TKyEdit* e : {edtDataChegada, edtHoraChegada, edtDataSaida, edtHoraSaida})
        Editavel(e, true);
    const TCarroTransitoGravado g = LerCarroTransito(DM->Connection, FViagemItem_Id);
    // No saved entry: the agent starts from blank edits that can be typed in.
    if (!g.Existe)
        return;
    const auto data = [](TKyEdit* e, const Variant& v) {
        if (v.isNullOrUnassigned())
            e->setText(QString());
        else
            e->setAsDate(v.toDateTime());
    };
    const auto hora = [](TKyEdit* e, const Variant& v) {
        if (v.isNullOrUnassigned())
            e->setText(QString());
        else
            e->setAsShortTime(v.toDateTime());
    };
    // At the first stop a saved arrival is brought back only if it was imported. Imported times
    // are locked below, and VerificarRelogio refuses a blank arrival that the user could not fill
    // in.
    if (g.Importado || !FViagemItem_Primeiro) {
        data(edtDataChegada, g.DataChegada);
        hora(edtHoraChegada, g.HoraChegada);
    }
    // At the last stop the saved departure is left out. For an imported entry that is no obstacle,
    // as VerificarRelogio does not require a departure there.
    if (!FViagemItem_Ultimo) {
        data(edtDataSaida, g.DataSaida);
        hora(edtHoraSaida, g.HoraSaida);
    }
    // Saved counts come back only for these trips, where the agent types them. For a Rodoviário
    // trip of the other kind SairChegadaSaida counts them afresh, and the number who got off is
    // not among the values read here.
    if (Intermediaria()) {
        const auto n = [](TKyEdit* e, const Variant& v) {
            // Null becomes blank and not 0, so an unknown count stays distinct from a count of
            // nobody.
            e->setText(v.isNullOrUnassigned() ? QString() : QString::number(v.toInt()));
        };
        n(edtPassChegada, g.PassChegada);
        n(edtPassEmbarque, g.PassEmbarque);
        n(edtPassSaida, g.PassSaida);
    }
    if (!g.CarroTransitoMotivo_Id.isNullOrUnassigned()) {
        edtCarroTransitoMotivo_Id->setAsInteger(g.CarroTransitoMotivo_Id.toInt());
        edtCarroTransitoMotivo_Descricao->setText(g.Motivo_Descricao);
        // The code and its description were stored together, so they are shown as saved without
        // another lookup.
        edtCarroTransitoMotivo_Id->setValidated(true);
    }
    edtObs->setText(g.Obs);
    edtMotivoAtraso->setText(g.MotivoAtraso);
    ckbImportado->setChecked(g.Importado);
    if (g.Importado) {
        for (TKyEdit* e : {edtDataChegada, edtHoraChegada, edtDataSaida, edtHoraSaida})
            Editavel(e, false);
        // The wait window is closed by hand because the message waits for the user while the
        // window's object is still in scope.
        espera.Close();
        WarningMsg(SMsgImportada);
    }
}

void TFDigitacaoCarroTransito::VerificarRelogio()
{
    TParametro p(&DM->Connection);
    // The latest moment accepted is the section's clock plus a tolerance in minutes. With the
    // clock at 23:50 and a tolerance of 15 the limit is 00:05 of the next day, so both the date
    // and the time compared below move together.
    const TDateTime limite = TDateTime::fromQDateTime(
        DM->Seccionamento_DataHora().toQDateTime().addSecs(60LL * p.AsInteger(QStringLiteral("DifMaxDataHora"))));
    const QDate hoje = limite.toQDate();
    // Times are compared as text. With two digits each, alphabetical order is also time order
    // ("09:05" comes before "14:30"), and dropping the seconds lets a time within the limit's own
    // minute pass.
    const QString agora = limite.toQTime().toString(QStringLiteral("hh:mm"));
    const auto hora = [](const TKyEdit* e) { return e->AsShortTime().toQTime().toString(QStringLiteral("hh:mm")); };

    if (edtDataChegada->IsNull())
        RaiseControlErrorFmt(edtDataChegada->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Data da chegada"))});
    if (edtHoraChegada->IsNull())
        RaiseControlErrorFmt(edtHoraChegada->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Hora da chegada"))});
    const QDate chegada = edtDataChegada->AsDate().toQDate();
    if (chegada > hoje)
        RaiseControlError(edtDataChegada->Editor(), QStringLiteral("A data não pode ser futura."));
    // The time matters only on the limit's own date; on an earlier date any time is already past.
    if (chegada == hoje && hora(edtHoraChegada) > agora)
        RaiseControlError(edtHoraChegada->Editor(), QStringLiteral("A hora não pode ser futura."));
    // Imported times are locked, so a missing departure, or one out of order with the arrival, is
    // not held against the user here.
    if (!ckbImportado->isChecked()) {
        if (edtDataSaida->IsNull())
            RaiseControlErrorFmt(edtDataSaida->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Data da saída"))});
        if (edtHoraSaida->IsNull())
            RaiseControlErrorFmt(edtHoraSaida->Editor(), SMsgEmBranco, {Variant(QStringLiteral("Hora da saída"))});
        const QDate saida = edtDataSaida->AsDate().toQDate();
        if (chegada > saida)
            RaiseControlError(edtDataSaida->Editor(), QStringLiteral("Data de saída anterior à data de chegada."));
        // Equal times pass: a coach that arrives and leaves at 14:30 is accepted, and one leaving
        // at 14:29 is not.
        if (chegada == saida && hora(edtHoraChegada) > hora(edtHoraSaida))
            RaiseControlError(edtHoraSaida->Editor(), QStringLiteral("Hora de saída anterior à hora de chegada."));
        if (saida > hoje)
            RaiseControlError(edtDataSaida->Editor(), QStringLiteral("A data não pode ser futura."));
    }
    // At the first stop the coach may be typed as leaving later today.
    if (!FViagemItem_Primeiro && !edtDataSaida->IsNull() && !edtHoraSaida->IsNull()
        && edtDataSaida->AsDate().toQDate() == hoje && hora(edtHoraSaida) > agora)
        RaiseControlError(edtHoraSaida->Editor(), QStringLiteral("A hora não pode ser futura."));
}

void TFDigitacaoCarroTransito::VerificarVizinhos()
{
    if (IgnorarVizinhos())
        return;
    // The first stop has no stretch before it, so no arriving vehicle or driver is required there.
    if (!FViagemItem_Primeiro) {
        if (edtVeiculoChegada->Text().isEmpty())
            RaiseError(QStringLiteral("Não existe veículo escalado para o trecho anterior."));
        if (edtMotoristaChegada->Text().isEmpty())
            RaiseError(QStringLiteral("Não existe motorista escalado para o trecho anterior."));
    }
    // A side counts only when both its date and its time are filled; otherwise it is passed on
    // below as a null pointer and not as a made-up moment.
    const bool temChegada = !edtDataChegada->IsNull() && !edtHoraChegada->IsNull();
    const bool temSaida = !edtDataSaida->IsNull() && !edtHoraSaida->IsNull();
    const TDateTime chegada = temChegada ? DataHora(edtDataChegada, edtHoraChegada) : TDateTime();
    const TDateTime saida = temSaida ? DataHora(edtDataSaida, edtHoraSaida) : TDateTime();
    const TVizinhosTransito v =
        CompararVizinhos(DM->Connection, FViagem_Id, FParada, edtSeccionamento_Codigo->Text().trimmed(),
                         temChegada ? &chegada : nullptr, temSaida ? &saida : nullptr);
    if (v.TemAnterior) {
        // The arrival must be later than the previous section's departure; the same moment is
        // refused as well.
        if (!v.ChegadaDepoisAnterior)
            RaiseControlError(edtDataChegada->Editor(),
                              QStringLiteral("Data e hora de chegada igual ou anterior à data e hora de saída do "
                                             "seccionamento anterior."));
    } else if (Rodoviario() && temSaida && !DM->ActionList.Permitido("actPermitirDigitarCarroAcimaTempoPermitido")) {
        TParametro p(&DM->Connection);
        // This limit applies only when there is no earlier section to compare with, and users
        // holding the permission above skip it.
        const int limite = p.AsInteger(QStringLiteral("DigitacaoCarroHoraLimite"));
        // Reaching the limit is already too much: with a limit of 24, a value of 24 is refused and
        // 23 passes.
        if (v.HorasDesdeSaidaViagem >= limite)
            RaiseControlErrorFmt(edtDataSaida->Editor(),
                                 QStringLiteral("A data/hora de saída informada não pode ser superior a %s horas da "
                                                "data/hora de saída da viagem."),
                                 {Variant(QString::number(limite))});
    }
    // The last stop has no stretch after it, so no departing vehicle or driver is required there.
    if (!FViagemItem_Ultimo) {
        if (edtVeiculoSaida->Text().isEmpty())
            RaiseError(QStringLiteral("Não existe veículo escalado para o trecho posterior."));
        if (edtMotoristaSaida->Text().isEmpty())
            RaiseError(QStringLiteral("Não existe motorista escalado para o trecho posterior."));
    }
    // Mirrors the arrival check: the departure must come before the next section's arrival, and an
    // equal moment is refused.
    if (v.TemPosterior && !v.SaidaAntesPosterior)
        RaiseControlError(edtDataSaida->Editor(),
                          QStringLiteral("Data e hora de saída igual ou posterior à data e hora de chegada ao "
                                         "seccionamento posterior."));
}

void TFDigitacaoCarroTransito::SairChegadaSaida()
{
    TKyWaitDlg espera;
    espera.Show(SMsgAguarde);
    // The typed times are checked on their own before the neighbours, since VerificarVizinhos
    // compares them with other sections.
    VerificarRelogio();
    // The pending stop may have been entered since page 1.
    LocalizarParada(DM->Connection, FViagem_Id, edtSeccionamento_Codigo->Text().trimmed(), FParada);
    VerificarPendente();
    VerificarVizinhos();
    // Here the passengers are counted from the database, and EntrarDadosAdicionais locks the
    // edits, so the agent sees these numbers but cannot change them.
    if (!Intermediaria() && Rodoviario()) {
        // With the flag up, the number who got off stays as ContarPassageiros gave it instead of
        // being replaced by the subtraction in CalcularDesembarque.
        FLimpando = true;
        const TPassageirosTransito p =
            ContarPassageiros(DM->Connection, FViagem_Id, FParada, edtSeccionamento_Codigo->Text().trimmed());
        edtPassChegada->setText(QString::number(p.Chegaram));
        edtPassDesembarque->setText(QString::number(p.Desembarcaram));
        edtPassEmbarque->setText(QString::number(p.Embarcaram));
        edtPassSaida->setText(QString::number(p.Sairam));
        FLimpando = false;
    }
}

void TFDigitacaoCarroTransito::EntrarDadosAdicionais()
{
    const bool intermediaria = Intermediaria();
    // Nobody arrives at the first stop, and nobody boards or travels on from the last. On an
    // intermediate trip the first stop therefore opens Embarcaram and Saíram, and the last opens
    // Chegaram alone; on other trips all three are locked.
    Editavel(edtPassChegada, intermediaria && !FViagemItem_Primeiro);
    Editavel(edtPassEmbarque, intermediaria && !FViagemItem_Ultimo);
    Editavel(edtPassSaida, intermediaria && !FViagemItem_Ultimo);
    // The logged-in employee is proposed each time the page is entered, so another code typed
    // earlier is replaced after going back and forward again.
    edtResponsavel1_Codigo->setText(GetSession().GetAsString("Funcionario_Codigo"));
    edtResponsavel1_Nome->setText(
        edtResponsavel1_Codigo->Text().isEmpty() ? QString() : GetSession().GetAsString("Funcionario_NomeUsual"));
    edtResponsavel1_Codigo->setValidated(true);
    edtResponsavel2_Codigo->setText(QString());
    edtResponsavel2_Nome->setText(QString());
    for (TKyComboEdit* e : {edtResponsavel1_Codigo, edtResponsavel2_Codigo}) {
        // Lowering the mark makes Validate do the lookup now, even though the codes were set by
        // the program and not typed.
        e->setValidated(false);
        e->Validate();
    }
}

void TFDigitacaoCarroTransito::VerificarResponsaveis()
{
    const auto conhecido = [](TKyComboEdit* codigo, TKyEdit* nome) {
        codigo->Validate();
        // The code is validated just above, so a name still blank means that no such employee was
        // found.
        if (nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), QStringLiteral("Funcionário não cadastrado ou indisponível: %s"),
                                 {Variant(codigo->Text().trimmed())});
    };
    if (edtResponsavel1_Codigo->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtResponsavel1_Codigo->Editor(), SMsgEmBranco,
                             {Variant(QStringLiteral("Responsável 1"))});
    conhecido(edtResponsavel1_Codigo, edtResponsavel1_Nome);
    // The second person is optional, but a code typed there must exist like the first.
    if (!edtResponsavel2_Codigo->Text().trimmed().isEmpty())
        conhecido(edtResponsavel2_Codigo, edtResponsavel2_Nome);
}

void TFDigitacaoCarroTransito::VerificarAtraso()
{
    // Without a full departure there is nothing to compare with the plan, so no reason is asked
    // for.
    if (edtDataSaida->IsNull() || edtHoraSaida->IsNull())
        return;
    edtCarroTransitoMotivo_Id->Validate();
    // A late departure needs a reason code; the free text of the complement alone does not satisfy
    // this.
    if (SaidaAtrasada(FParada.PrevSaida, DataHora(edtDataSaida, edtHoraSaida))
        && edtCarroTransitoMotivo_Id->Text().trimmed().isEmpty())
        RaiseControlError(edtCarroTransitoMotivo_Id->Editor(),
                          QStringLiteral("Carro em trânsito com data e hora de saída atrasada.\rPor favor informe o "
                                         "motivo do atraso."));
}

void TFDigitacaoCarroTransito::VerificarPassageiros()
{
    // Passenger counts are checked for Rodoviário trips only; on the others they go to saving as
    // they stand.
    if (!Rodoviario())
        return;
    const auto valor = [](TKyEdit* e, const char* rotulo) {
        // Blank is tested apart because Passageiros() gives -1 for it as well, and the user should
        // be told that the field is empty, not that its value is invalid.
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), SMsgEmBranco, {Variant(QString::fromUtf8(rotulo))});
        const int n = Passageiros(e);
        if (n < 0)
            RaiseControlErrorFmt(e->Editor(), SMsgValorInvalido, {Variant(QString::fromUtf8(rotulo))});
        return n;
    };
    const auto editavel = [](const TKyEdit* e) { return !e->ReadOnly(); };
    // A locked edit is not demanded from the user. It may yield -1 when blank, which the
    // comparison below turns into zero.
    const int chegaram = editavel(edtPassChegada) ? valor(edtPassChegada, "Chegaram") : Passageiros(edtPassChegada);
    const int embarcaram =
        editavel(edtPassEmbarque) ? valor(edtPassEmbarque, "Embarcaram") : Passageiros(edtPassEmbarque);
    if (editavel(edtPassSaida)) {
        const int sairam = valor(edtPassSaida, "Saíram");
        // No more can leave than arrived and boarded. At the first stop Chegaram is locked and
        // blank, giving -1 and so 0; with 20 boarded, 20 leaving passes and 21 is refused.
        if (sairam > qMax(chegaram, 0) + qMax(embarcaram, 0))
            RaiseControlErrorFmt(edtPassSaida->Editor(), SMsgValorInvalido, {Variant(QStringLiteral("Saíram"))});
    }
}

// Checks page three, repeats the neighbour checks and only then gathers and saves the entry. An
// error at any step leaves the typed data on the page.
void TFDigitacaoCarroTransito::Concluir()
{
    VerificarResponsaveis();
    VerificarAtraso();
    VerificarPassageiros();
    if (!IgnorarVizinhos()) {
        // (b) to (e) again: another workstation may have entered a neighbour meanwhile.
        VerificarVizinhos();
    }
    TCarroTransitoDigitado d;
    // Stamped with the section's clock, the same source VerificarRelogio uses for its limit, and
    // not with the workstation's.
    d.Registro = DM->Seccionamento_DataHora();
    d.ViagemItem_Id = FViagemItem_Id;
    // The page holds employee codes while the entry stores person ids. VerificarResponsaveis has
    // already made sure that the codes are known.
    d.Pessoa_Id_Agente = DM->Funcionario_Id(edtResponsavel1_Codigo->Text().trimmed(), QString());
    if (!edtResponsavel2_Codigo->Text().trimmed().isEmpty())
        d.Pessoa_Id_Agente2 = DM->Funcionario_Id(edtResponsavel2_Codigo->Text().trimmed(), QString());
    // Blank dates, times and counts are saved as null, so that a missing value is not mistaken for
    // a real one such as midnight or zero passengers.
    const auto data = [](const TKyEdit* e) { return e->IsNull() ? Variant::null() : Variant(e->AsDate()); };
    const auto hora = [](const TKyEdit* e) { return e->IsNull() ? Variant::null() : Variant(e->AsShortTime()); };
    const auto numero = [](const TKyEdit* e) {
        bool ok = false;
        // The 0 to 99 range is not applied again here, so a count taken from the database, say
        // 120, is stored as it is.
        const int n = e->Text().trimmed().toInt(&ok);
        return ok ? Variant(n) : Variant::null();
    };
    d.DataChegada = data(edtDataChegada);
    d.HoraChegada = hora(edtHoraChegada);
    d.DataSaida = data(edtDataSaida);
    d.HoraSaida = hora(edtHoraSaida);
    d.PassChegada = numero(edtPassChegada);
    d.PassEmbarque = numero(edtPassEmbarque);
    d.PassSaida = numero(edtPassSaida);
    d.Obs = edtObs->Text().trimmed();
    d.MotivoAtraso = edtMotivoAtraso->Text().trimmed();
    // Zero stands for no reason given.
    d.CarroTransitoMotivo_Id =
        edtCarroTransitoMotivo_Id->Text().trimmed().isEmpty() ? 0 : edtCarroTransitoMotivo_Id->AsInteger();
    GravarCarroTransito(DM->Connection, d);
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    // Going back to page one makes AssistenteActivePageChanged call Limpar, which leaves the
    // wizard ready for the next entry. It comes after saving because it wipes the edits.
    Assistente->setActivePage(pagMestre);
}

void TFDigitacaoCarroTransito::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first because ToPage is passed by reference and could be changed there; the
    // positions below are taken from its final value.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    WizardPage* de = Assistente->activePage();
    const int origem = Assistente->pages().indexOf(de);
    const int destino = Assistente->pages().indexOf(ToPage);
    // Checks run only on the way forward, so the user can always go back from unfinished or wrong
    // data.
    if (destino > origem) {
        if (de == pagMestre)
            SairPrincipal();
        // A jump from page one straight to page three still goes through page two's checks, with
        // the times that SairPrincipal has just loaded.
        if (de == pagChegadaSaida || (de == pagMestre && ToPage == pagDadosAdicionais))
            SairChegadaSaida();
    }
    // Comes after the checks, because the locks it sets depend on the first and last flags filled
    // by SairPrincipal.
    if (ToPage == pagDadosAdicionais && de != pagDadosAdicionais)
        EntrarDadosAdicionais();
}

void TFDigitacaoCarroTransito::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    WizardPage* ativa = Assistente->activePage();
    // Reaching page one by any route, Back included, discards the trip, the stop and all that was
    // typed.
    if (ativa == pagMestre)
        Limpar();
    // Page three opens only once page two has been reached, so a new trip has to pass through the
    // times first.
    pagDadosAdicionais->setPageEnabled(ativa == pagChegadaSaida || ativa == pagDadosAdicionais);
    AtualizarBotoes();
}

// The third page's Finish, kept on the page unless the save went through.
static void LigarConcluir(TFDigitacaoCarroTransito* f)
{
    f->pagDadosAdicionais->onFinishButtonClick = [f](bool& parar) {
        // Set whatever the outcome: on success Concluir has itself moved to page one, and on
        // failure the user stays on the page to correct the data.
        parar = true;
        try {
            f->Concluir();
        } catch (...) {
            // Errors are reported here because Qt does not support exceptions passing through its
            // event handling.
            HandleControlException();
        }
    };
}

TFDigitacaoCarroTransito* ExibirDigitacaoCarroTransito()
{
    TFDigitacaoCarroTransito* form = TFBase::ObterForm<TFDigitacaoCarroTransito>(nullptr);
    // The handler is assigned, not added, so repeating this for a form that already exists does
    // not save twice.
    LigarConcluir(form);
    // The move to page one also clears the form. If that page is already active, what was typed
    // there is kept.
    if (form->Assistente->activePage() != form->pagMestre)
        form->Assistente->setActivePage(form->pagMestre);
    return ShowForm<TFDigitacaoCarroTransito>(nullptr);
}

bool DigitacaoCarroTransitoPermitida()
{
    // The right to use the form follows its menu item, which must be both visible and enabled;
    // without a main window or the item, access is refused.
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniDigitacaoCarroTransito")) : nullptr;
    return a && a->isVisible() && a->isEnabled();
}

// Same opening, with the section taken from the user's session.
void AbrirDigitacaoCarroTransito(int VizoViagem, bool SomenteEncomenda)
{
    AbrirDigitacaoCarroTransito(VizoViagem, SomenteEncomenda,
                                GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")),
                                GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
}

void AbrirDigitacaoCarroTransito(int VizoViagem, bool SomenteEncomenda, const QString& Seccionamento_Codigo,
                                 const QString& Seccionamento_Nome)
{
    if (!DigitacaoCarroTransitoPermitida())
        throw EAbort();
    auto* form = new TFDigitacaoCarroTransito(nullptr);
    // The form has no Qt parent, so this pointer owns it and destroys it when the modal run ends
    // or when something below throws, as on a cancelled trip choice.
    std::unique_ptr<TFDigitacaoCarroTransito> dono(form);
    LigarConcluir(form);
    // Must be set before the Validate below, whose trip search receives it.
    form->FHorarioEncomenda = SomenteEncomenda;
    form->Assistente->setActivePage(form->pagMestre);
    // Called directly because selecting a page that is already active may not trigger it, and
    // before the edits are filled because it would wipe them.
    form->Limpar();
    form->edtViagem_VizoViagem->setAsInteger(VizoViagem);
    // Clears the mark so that Validate does look up a number set by the program. If several trips
    // share it, the choice is asked for before the form appears.
    form->edtViagem_VizoViagem->setValidated(false);
    form->edtViagem_VizoViagem->Validate();
    // Set after Limpar, which puts the session's section in these edits; the caller's section may
    // be a different one.
    form->edtSeccionamento_Codigo->setText(Seccionamento_Codigo);
    form->edtSeccionamento_Nome->setText(Seccionamento_Nome);
    // The caller supplies code and name as a pair, so they are accepted without a lookup.
    form->edtSeccionamento_Codigo->setValidated(true);
    form->ShowModal();
}
