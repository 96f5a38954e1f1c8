/*
 * Runs the registry form for discount rules: a main page for the rule, and pages for its scope
 * lists, its sale and travel frequencies and its situation. The constructor builds the controls
 * and pages, FormCreate links each page to its data sources, and Preparar then describes the
 * fields, hooks the events and opens the main dataset. A new rule goes through EscolherTipo before
 * the insert, and a rule being saved goes through VerificarSalvarMestre. HabilitarPaginas works
 * out from the rule's flags which pages and options can be used. The rule life cycle is left to
 * FCiclo and the copying of a rule to ClonarDesconto.
 */
#include "uCadDesconto.h"

#include "Descontos.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>

namespace cadDesconto {

const QString SMsgSucessivosLimite =
    QStringLiteral("Não é possível ter descontos sucessivos para o tipo de desconto limite.");

// A yes/no column as the registry shows it: "Sim"/"Não", or "SIM"/"NÃO" in its lists.
TKyMetaFieldDef SimNao(TKyMetaFieldDef d, bool Maiusculas = false)
{
    // The lambda below keeps a reference to this object and the bound functions a pointer to it,
    // so it has to outlive the datasets that use these definitions.
    TEvento& evento = GetEvento();
    // The upper-case form is needed where the field feeds a drop-down list whose items are "SIM"
    // and "NÃO"; "Sim" would not be spelled like its item. BooleanGetText still makes the text, so
    // the yes/no rule stays in one place, and typed text is read by BooleanSetText in both forms.
    if (Maiusculas)
        d.OnGetText = [&evento](Field& f, QString& t, bool x) {
            evento.BooleanGetText(f, t, x);
            t = t.toUpper();
        };
    else
        d.OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento);
    d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
    return d;
}

// A text shown in upper case (the kinds stored as "Efetivo", "Líquida").
TKyMetaFieldDef Maiusculo(TKyMetaFieldDef d)
{
    // Only the shown text changes: a stored "Efetivo" appears as "EFETIVO", spelled like the combo
    // item, and the value in the field stays as it was.
    d.OnGetText = [](Field& f, QString& t, bool) { t = f.AsString().toUpper(); };
    return d;
}

} // namespace cadDesconto

TFCadDesconto::TFCadDesconto(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadDesconto"));
    setWindowTitle(QStringLiteral("Regras de descontos"));
    resize(900, 600);
    // Created before any page because it builds the frequency and situation pages and the menu
    // further down. VariacaoDesconto is what makes this shared life cycle act on the discount
    // tables.
    FCiclo = new TCicloRegra(this, VariacaoDesconto());
    const std::vector<const char*> simNao = {"SIM", "NÃO"};
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de regras determinantes para descontos nas vendas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtPercentual", .Field = "Percentagem", .Caption = "Percentual", .Width = 10,
             .Into = &edtPercentual},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Items = {"LIMITE", "EFETIVO"}, .Style = csDropDownList,
             .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboBox, .Name = "cbxVendaEmAberto", .Field = "VendaEmAberto", .Caption = "Venda em aberto",
             .Width = 8, .Items = simNao, .Style = csDropDownList, .Into = &cbxVendaEmAberto},
            {.Kind = ckComboBox, .Name = "cbxTipoTarifa", .Field = "TipoTarifa", .Caption = "Tipo da tarifa",
             .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false, .Items = {"CHEIA", "LÍQUIDA"},
             .Style = csDropDownList, .Into = &cbxTipoTarifa},
            {.Kind = ckEdit, .Name = "edtMsgPassagem", .Field = "MsgPassagem", .Caption = "Mensagem da passagem",
             .CharCase = ecUpperCase, .Into = &edtMsgPassagem},
            {.Kind = ckGroup, .Name = "grpOutrasOpcoes", .Caption = "  Outras opções  ", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkExclusivoWEB", .Field = "ExclusivoWEB",
                 .Caption = "Exclusivo para o e-commerce", .Into = &chkExclusivoWEB},
                {.Kind = ckCheckBox, .Name = "chkProgressivo", .Field = "Progressivo",
                 .Caption = "Assume descontos sucessivos", .Beside = true, .Into = &chkProgressivo},
                {.Kind = ckCheckBox, .Name = "chkeVendaAntecipada", .Field = "VendaAntecipada",
                 .Caption = "Venda antecipada", .Beside = true, .Into = &chkeVendaAntecipada},
                {.Kind = ckCheckBox, .Name = "chkPermitirDescontoPoltrona", .Field = "PermitirDesctoPoltrona",
                 .Caption = "Permitir desconto por poltrona", .Into = &chkPermitirDescontoPoltrona},
                {.Kind = ckCheckBox, .Name = "chkVendaCasada", .Field = "VendaCasada",
                 .Caption = "Somente para venda casada", .Beside = true, .Into = &chkVendaCasada},
                {.Kind = ckEdit, .Name = "edtExclusivoConexao", .Field = "ExclusivoConexao", .Caption = "Conexão?",
                 .LabelPos = poLeftCenter, .Width = 6, .Beside = true, .ReadOnly = true, .TabStop = false,
                 .Into = &edtExclusivoConexao},
            }},
            {.Kind = ckGroup, .Name = "grpVigenciaHorario", .Caption = "  Vigência por horário (Opcional)  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtHoraVigenciaInicial", .Field = "HoraVigenciaInicial",
                 .Caption = "Horário inicial", .Width = 8, .Into = &edtHoraVigenciaInicial},
                {.Kind = ckEdit, .Name = "edtHoraVigenciaFinal", .Field = "HoraVigenciaFinal",
                 .Caption = "Horário final", .Width = 8, .Beside = true, .Into = &edtHoraVigenciaFinal},
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Rules are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);

    // The list pages have to exist by the time FormCreate runs, since it links each list's page to
    // its data source.
    CriarPaginasListas();
    // The first argument picks the date the frequency applies to: false for the sale date, true
    // for the travel date.
    FCiclo->CriarPaginaFrequencia(false, "Frequência venda",
                                  "Cadastro e manutenção de frequência para a regra de desconto por data de venda.");
    FCiclo->CriarPaginaFrequencia(true, "Frequência viagem",
                                  "Cadastro e manutenção de frequência para a regra de desconto por data de viagem.");
    FCiclo->CriarPaginaSituacao("Situação", "Situação da regra de desconto.");
    FCiclo->CriarMenu();
    mniClonarRegraDesconto = AdicionarComandoMenu("mniClonarRegraDesconto", "Clonar regra de desconto",
                                                  [this] { mniClonarRegraDescontoClick(); });
}

void TFCadDesconto::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The main page only posts. Preparar opens dsMestre once, and it has to stay open while the
    // user visits other pages, because they and HabilitarPaginas read the current rule from it.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // List pages open their data when entered, and post and close it when left, so only the list
    // in view is loaded.
    for (TLista* l : {&Conexao, &Linha, &Categoria, &Horario, &Viagem, &Itinerario})
        FPageLinks->Add(l->Pagina, {l->DS}, {paOpen, paClose, paPost});
    // Linked apart from the other lists because it has a second dataset, its sections, that must
    // open, close and post along with it.
    FPageLinks->Add(Aproveitamento.Pagina, {Aproveitamento.DS, dsDescontoAproveitamentoSeccionamento},
                    {paOpen, paClose, paPost});
    for (TLista* l : {&Poltrona, &Agencia, &Funcionario})
        FPageLinks->Add(l->Pagina, {l->DS}, {paOpen, paClose, paPost});
    for (TCicloRegra::TFrequencias* f : {FCiclo->FrequenciasVenda(), FCiclo->FrequenciasViagem()})
        FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // No paPost here: the situation is shown on its page and not edited there.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    // Comes last because it opens dsMestre, whose events already enable and disable the pages
    // linked above.
    Preparar();
}

int TFCadDesconto::RegraAtual() const
{
    return FCiclo->RegraAtual();
}

void TFCadDesconto::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

void TFCadDesconto::Preparar()
{
    using namespace cadDesconto;
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Flags for the columns that can be written both on insert and on later edits, with history
    // kept. Tipo, TipoTarifa and ExclusivoConexao carry ffInsert without ffModify, so they are
    // settled when the rule is created. Confirmado and Situacao are only read through this
    // dataset.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The field description below receives just a pointer to these bytes, so they must outlive
    // this function. Being static, the text is built once, from the first form's FCiclo, and
    // shared by later forms; it therefore must not depend on a particular form.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Desconto", .Filter = "Desconto.Id IS NULL", .Order = "Desconto.Id"}, {
        {.FieldName = "Id", .Origin = "Desconto.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Desconto.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado | ffRequired},
        {.FieldName = "Percentagem", .Origin = "Desconto.Percentagem", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Percentual", .DisplayWidth = 10, .DefaultValue = 0,
         .Flags = editado | ffRequired},
        Maiusculo({.FieldName = "Tipo", .Origin = "Desconto.Tipo", .DataType = ftString, .Size = 20,
                   .DisplayLabel = "Tipo", .DefaultValue = "Efetivo", .Flags = ffInsert | ffReadOnly | ffHistory}),
        SimNao({.FieldName = "VendaEmAberto", .Origin = "Desconto.VendaEmAberto", .DataType = ftInteger,
                .DisplayLabel = "Venda em aberto", .DefaultValue = 0, .Flags = editado | ffRequired}, true),
        SimNao({.FieldName = "ExclusivoConexao", .Origin = "Desconto.ExclusivoConexao", .DataType = ftInteger,
                .DisplayLabel = "Conexão?", .DefaultValue = 0, .Flags = ffInsert | ffReadOnly}),
        SimNao({.FieldName = "Confirmado", .Origin = "Desconto.Confirmado", .DataType = ftInteger,
                .DisplayLabel = "Confirmado?", .Flags = ffReadOnly}),
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
        Maiusculo({.FieldName = "TipoTarifa", .Origin = "Desconto.TipoTarifa", .DataType = ftString, .Size = 20,
                   .DisplayLabel = "Tipo da tarifa", .DefaultValue = "LÍQUIDA",
                   .Flags = ffInsert | ffReadOnly | ffRequired | ffHistory}),
        {.FieldName = "MsgPassagem", .Origin = "Desconto.MsgPassagem", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Mensagem da passagem", .Flags = editado},
        {.FieldName = "VendaAntecipada", .Origin = "Desconto.VendaAntecipada", .DataType = ftInteger,
         .DisplayLabel = "Venda antecipada", .DefaultValue = 1, .Flags = editado | ffRequired},
        {.FieldName = "Progressivo", .Origin = "Desconto.Progressivo", .DataType = ftInteger,
         .DisplayLabel = "Assume descontos sucessivos", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "ExclusivoWEB", .Origin = "Desconto.ExclusivoWEB", .DataType = ftInteger,
         .DisplayLabel = "Desconto exclusivo para WEB", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "PermitirDesctoPoltrona", .Origin = "Desconto.PermitirDesctoPoltrona", .DataType = ftInteger,
         .DisplayLabel = "Permitir desconto por poltrona", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "VendaCasada", .Origin = "Desconto.VendaCasada", .DataType = ftInteger,
         .DisplayLabel = "Desconto somente para venda casada", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "HoraVigenciaInicial", .Origin = "Desconto.HoraVigenciaInicial", .DataType = ftTime,
         .DisplayLabel = "Hora de vigência inicial", .DefaultValue = "00:00:00", .Flags = editado,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "HoraVigenciaFinal", .Origin = "Desconto.HoraVigenciaFinal", .DataType = ftTime,
         .DisplayLabel = "Hora de vigência final", .DefaultValue = "00:00:00", .Flags = editado,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
    });
    // clang-format on
    // A new rule is of the kind chosen before it is typed; cancelling the choice cancels the insert.
    FEventos.Ligar(dsMestre->BeforeInsert, [this](DataSet&) {
        if (!EscolherTipo())
            throw EAbort();
    });
    // Runs after BeforeInsert, so FExclusivoConexao already holds the answer to the question.
    // ForceValue is used because the field is read-only to the user.
    FEventos.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        dsMestre->ForceValue(QStringLiteral("ExclusivoConexao"), Variant(FExclusivoConexao));
    });
    // Starting a new record changes the flags that decide the pages, just as moving to another
    // rule does, so both events refresh them.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { HabilitarPaginas(); });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarMestre(); });
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
    // Saving a rule marked ExclusivoWEB deletes its employee rows through GravarMestre below. An
    // employee list that is open would go on showing them, so it is read again after each save.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        if (Funcionario.DS->Active())
            Funcionario.DS->RefreshAll();
    });
    // An e-commerce rule has no employee scope: its employees go in the rule's own write.
    FCiclo->GravarMestre = [this](int kind) {
        // Only a change needs this, since a rule being inserted has no employee rows yet. The
        // delete uses the master's own connection so that it belongs to the same write as the
        // rule.
        if (kind == ukModify && dsMestre->FieldByName(QStringLiteral("ExclusivoWEB")).AsInteger() == 1)
            KyExecSQL(*dsMestre->Connection(),
                      QStringLiteral("DELETE FROM DescontoFuncionario WHERE Desconto_Id = :Id"),
                      {{"Id", RegraAtual()}});
    };
    FCiclo->Preparar();
    PrepararListas();
    // Opened last, when the events and lists are in place. The initial filter "Desconto.Id IS
    // NULL" matches no stored rule, so the form starts empty until Filtrar brings one in.
    dsMestre->Open();
}

bool TFCadDesconto::EscolherTipo()
{
    // Zero preselects the normal discount.
    int escolha = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha um tipo"),
                                   {QStringLiteral("&Desconto normal"), QStringLiteral("&Desconto para conexão")},
                                   escolha))
        return false;
    // Index 1 is the connection discount and anything else the normal one. The value waits here
    // until OnNewRecord writes it to the record. A cancelled dialog has already returned false,
    // leaving the previous value in place.
    FExclusivoConexao = escolha == 1 ? 1 : 0;
    return true;
}

// Refuses or adjusts the rule just before it is posted. Combinations that exclude each other are
// mostly settled by clearing a flag, while a bad percentage, successive discounts on a limit rule
// and a missing hour raise an error and stop the post.
void TFCadDesconto::VerificarSalvarMestre()
{
    using namespace cadDesconto;
    const auto campo = [this](const char* nome) -> Field& { return dsMestre->FieldByName(QLatin1String(nome)); };
    const auto marcado = [&](const char* nome) { return campo(nome).AsInteger() == 1; };
    VerificarPercentualDesconto(campo("Percentagem"), QStringLiteral("Percentual"));
    // Stands before the clearing below on purpose of order: a LIMITE rule with both Progressivo
    // and ExclusivoWEB ticked is refused, whereas after the clearing Progressivo would be 0 and
    // the rule would pass.
    if (cbxTipo->Text().compare(QStringLiteral("LIMITE"), Qt::CaseInsensitive) == 0 && marcado("Progressivo"))
        RaiseError(SMsgSucessivosLimite);
    // E-commerce and per-seat rules take neither successive discounts nor tied sales. The two
    // flags are set to 0 without a message, in line with the check boxes that HabilitarPaginas
    // disables.
    if (marcado("ExclusivoWEB") || marcado("PermitirDesctoPoltrona")) {
        campo("Progressivo").setAsInteger(0);
        campo("VendaCasada").setAsInteger(0);
    }
    // When both flags are still 1, Progressivo wins: this clears VendaCasada, so the next test
    // finds 0 and leaves Progressivo alone. Swapping the two tests would make VendaCasada win.
    if (marcado("Progressivo"))
        campo("VendaCasada").setAsInteger(0);
    if (marcado("VendaCasada"))
        campo("Progressivo").setAsInteger(0);
    // The hours start at 00:00:00 but are not flagged as required, so a user can blank them. The
    // error names the field by its own label.
    for (const char* hora : {"HoraVigenciaInicial", "HoraVigenciaFinal"})
        if (campo(hora).IsNull())
            RaiseFieldErrorFmt(&campo(hora), SMsgDescontoValorInvalido, {campo(hora).DisplayLabel()});
}

// Called after an insert and after each scroll, and works everything out again from the current
// record, so no state is kept between calls.
void TFCadDesconto::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // The dataset can still count as empty while its first record is being typed, so the insert
    // state is accepted as well.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    const auto marcado = [&](const char* nome) {
        // The test on registro comes first, so no field is read when there is no current record;
        // every flag then counts as off.
        return registro && dsMestre->FieldByName(QLatin1String(nome)).AsInteger() == 1;
    };
    const bool web = marcado("ExclusivoWEB");
    // ExclusivoWEB takes precedence: a rule with both flags at 1 is handled as an e-commerce rule
    // and not as a connection rule.
    const bool conexao = !web && marcado("ExclusivoConexao");
    const bool poltrona = marcado("PermitirDesctoPoltrona");
    const bool progressivo = marcado("Progressivo");
    const bool casada = marcado("VendaCasada");
    // registro is applied again here because a condition such as !conexao is true when no record
    // exists, and would otherwise enable pages with no rule to attach rows to.
    const auto pagina = [registro](const TLista& l, bool ativa) { l.Pagina->setPageEnabled(registro && ativa); };

    // For a connection rule all four check boxes below are disabled.
    const bool opcoes = !conexao;
    chkExclusivoWEB->setEnabled(opcoes);
    chkPermitirDescontoPoltrona->setEnabled(opcoes);
    // Progressivo and VendaCasada lock each other out, but neither looks at its own flag. With
    // Progressivo at 1 the VendaCasada box is disabled while its own stays enabled, so the user
    // can untick it and choose the other.
    chkProgressivo->setEnabled(opcoes && !web && !poltrona && !casada);
    chkVendaCasada->setEnabled(opcoes && !web && !poltrona && !progressivo);

    // With conexao true, the connection page is the only one enabled by the calls below. A
    // per-seat rule that is not for connections gets the seat page and loses Aproveitamento; a
    // rule with none of these flags has Aproveitamento enabled and the seat page disabled.
    pagina(Conexao, registro && conexao);
    for (const TLista* l : {&Linha, &Categoria, &Horario, &Viagem, &Agencia, &Funcionario})
        pagina(*l, !conexao);
    pagina(Aproveitamento, !web && !conexao && !poltrona);
    pagina(Poltrona, poltrona && !conexao);
}

void TFCadDesconto::navMestreLocalizarClick()
{
    TDesconto d;
    // The filter changes only when the search returns a rule; otherwise the rule on screen stays.
    // Choosing rule 42 gives "Desconto.Id = 42", which replaces the filter that kept the form
    // empty.
    if (GetBusca().Desconto(d))
        Filtrar(dsMestre, QStringLiteral("Desconto.Id = ") + QString::number(d.Id));
}

void TFCadDesconto::mniClonarRegraDescontoClick()
{
    // Checked before the question, so the user is not asked to confirm a clone with no rule on
    // screen.
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    if (!ConfirmMsg(QStringLiteral("Deseja realmente clonar esta regra de desconto agora?")))
        return;
    const int origem = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    // Declared outside the block because the message after it needs the new id.
    int nova = 0;
    {
        // The block ends the life of the wait window before the result message is shown, and also
        // removes the window if ClonarDesconto raises.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema clona esta regra de desconto..."));
        nova = ClonarDesconto(*dsMestre->Connection(), origem, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
        espera.Close();
    }
    // The form stays on the source rule. The new id is given so that the user can reach the copy
    // through "Localizar".
    InfoMsg(QStringLiteral("Operação concluída com sucesso.\rRegra de desconto ID = ") + QString::number(nova));
}

TFCadDesconto* ExibirCadDesconto()
{
    return ShowForm<TFCadDesconto>(nullptr);
}

void ExibirCadDescontoModal(const QString& Filtro)
{
    // CreateForm must have prepared the form before the next line, since Filtrar works on dsMestre
    // as Preparar set it up. The unique_ptr frees the form on every way out.
    std::unique_ptr<TFCadDesconto> form(CreateForm<TFCadDesconto>(nullptr));
    form->Filtrar(form->dsMestre, Filtro);
    // If Filtro, a condition such as "Desconto.Id = 42", selects no rule, nothing is shown and the
    // function simply returns.
    if (!form->dsMestre->IsEmpty())
        form->ShowModal();
}
