/*
 * Builds the registry window for loyalty rules and keeps its pages and controls in step with the
 * rule's kind. The constructor lays out the main page, the scope lists, the frequencies and the
 * situation page; FormCreate then links datasets to pages and calls Preparar, which describes the
 * fields, wires the dataset events and opens the master dataset. Those events and the kind combo
 * lead to HabilitarPaginas, which opens or shuts the seat page, and to AjustarControlesPorTipo,
 * which locks the controls a kind does not use. The rule life cycle object and the lists object
 * are shared by these steps, so both must exist before any page is built.
 */
#include "uCadFidelidade.h"

#include "Fidelidade.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "Wizard.h"

#include <QAction>

TFCadFidelidade::TFCadFidelidade(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadFidelidade"));
    setWindowTitle(QStringLiteral("Fidelidade"));
    resize(900, 600);
    // The cycle comes first because the lists object takes a pointer to it, and the pages created
    // further down hang on one or the other.
    FCiclo = new TCicloRegra(this, VariacaoFidelidade());
    FListas = new TListasRegra(this, FCiclo);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de regras para o programa de fidelidade.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 18,
             .Items = {"Padrão", "Upgrade de pontos"}, .Style = csDropDownList,
             .OnChange = [this](QObject*) {
                 // The kind decides both the seat page and the editable controls, so a change in
                 // the combo refreshes the two at once instead of waiting for the rule to be
                 // saved.
                 HabilitarPaginas();
                 AjustarControlesPorTipo();
             }, .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Porcentagem", .Width = 12,
             .Beside = true, .Into = &edtValor},
            {.Kind = ckComboBox, .Name = "cbxVendaEmAberto", .Field = "VendaEmAberto", .Caption = "Venda em aberto",
             .Width = 8, .Beside = true, .Items = {"SIM", "NÃO"}, .Style = csDropDownList, .Into = &cbxVendaEmAberto},
            {.Kind = ckComboBox, .Name = "cbxVendaAntecipada", .Field = "VendaAntecipada",
             .Caption = "Venda antecipada", .Width = 8, .Beside = true, .Items = {"SIM", "NÃO"},
             .Style = csDropDownList, .Into = &cbxVendaAntecipada},
            {.Kind = ckGroup, .Name = "grpPlataformas", .Caption = "Plataformas (canais de venda)", .Rows = {
                {.Kind = ckCheckBox, .Name = "chkPlataformaTramela", .Field = "PlataformaTramela",
                 .Caption = "Tramela", .Into = &chkPlataformaTramela},
                {.Kind = ckCheckBox, .Name = "chkPlataformaEcommerce", .Field = "PlataformaEcommerce",
                 .Caption = "E-Commerce", .Beside = true, .Into = &chkPlataformaEcommerce},
                {.Kind = ckCheckBox, .Name = "chkPlataformaOrvitaParceiros", .Field = "PlataformaOrvitaParceiros",
                 .Caption = "Orvita Parceiros", .Beside = true, .Into = &chkPlataformaOrvitaParceiros},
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

    // Hands back the address of the list that Criar made. The members below keep these addresses
    // for the life of the form, so creating a later list must not move an earlier one in memory.
    const auto lista = [this](TDefLista d) { return &FListas->Criar(d); };
    Linha = lista({.Item = TItemLista::Linha,
                   .Tabela = "FidelidadeLinha",
                   .Titulo = "Linha",
                   .Subtitulo = "Cadastro e manutenção de linhas para a regra do programa de fidelidade.",
                   .Duplicado = true});
    Horario = lista({.Item = TItemLista::Horario,
                     .Tabela = "FidelidadeHorario",
                     .Titulo = "Horário",
                     .Subtitulo = "Cadastro e manutenção de horários para a regra do programa de fidelidade."});
    Viagem = lista({.Item = TItemLista::Viagem,
                    .Tabela = "FidelidadeViagem",
                    .Titulo = "Viagem",
                    .Subtitulo = "Cadastro e manutenção de viagens para a regra do programa de fidelidade."});
    Itinerario = lista({.Item = TItemLista::Itinerario,
                        .Tabela = "FidelidadeItinerario",
                        .Titulo = "Itinerário",
                        .Subtitulo = "Cadastro e manutenção de itinerários para a regra do programa de fidelidade.",
                        .Duplicado = true});
    Agencia = lista({.Item = TItemLista::Agencia,
                     .Tabela = "FidelidadeAgencia",
                     .Titulo = "Agência",
                     .Subtitulo = "Cadastro e manutenção de agências para a regra do programa de fidelidade.",
                     .Duplicado = true});
    // The seat list is the one HabilitarPaginas opens and shuts by kind. Until this assignment
    // Poltrona is null, which that method tests before using it.
    Poltrona = lista({.Item = TItemLista::Poltrona,
                      .Tabela = "FidelidadePoltrona",
                      .Titulo = "Poltrona",
                      .Subtitulo = "Cadastro e manutenção de poltronas para a regra do programa de fidelidade.",
                      .Duplicado = true,
                      .PontosPoltrona = true});
    // The three extra buttons belong to the agency list and dereference its pointer, so they have
    // to come after Agencia is assigned.
    navFidelidadeAgenciaUF = FListas->CriarBotaoUF(*Agencia, "navFidelidadeAgenciaUF", "UF");
    navFidelidadeAgenciaGrupo = FListas->CriarBotaoGrupo(*Agencia, "navFidelidadeAgenciaGrupo");
    navFidelidadeAgenciaLimpar = FListas->CriarBotaoLimpar(*Agencia, "navFidelidadeAgenciaLimpar");
    // The first argument picks the date the frequency works on: false for the date of sale, true
    // for the date of the trip.
    FCiclo->CriarPaginaFrequencia(
        false, "Frequência venda",
        "Cadastro e manutenção da frequência por data de venda para a regra do programa de fidelidade.");
    FCiclo->CriarPaginaFrequencia(
        true, "Frequência viagem",
        "Cadastro e manutenção da frequência por data de viagem para a regra do programa de fidelidade.");
    FCiclo->CriarPaginaSituacao("Situação", "Situação para a regra do programa de fidelidade.");
    FCiclo->CriarMenu();
}

// Links datasets to pages before Preparar opens the master, so the page links are already in place
// when its first events arrive. The base class goes first because the links are added to
// FPageLinks, which this class does not create.
void TFCadFidelidade::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The main page is linked for posting alone: its dataset is opened by Preparar and is not
    // opened or closed with the page, unlike those of the lists and frequencies.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TListasRegra::TLista& l : FListas->Listas())
        FPageLinks->Add(l.Pagina, {l.DS}, {paOpen, paClose, paPost});
    // A frequency page carries two datasets, the frequency and its periods, and both follow the
    // page together.
    for (TCicloRegra::TFrequencias* f : {FCiclo->FrequenciasVenda(), FCiclo->FrequenciasViagem()})
        FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // No posting here, as the situation notes are not typed on this page but stamped by the
    // server.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
    AjustarControlesPorTipo();
}

int TFCadFidelidade::RegraAtual() const
{
    return FCiclo->RegraAtual();
}

// The decision whether the current rule may be changed is left to the life cycle object, so a new
// restriction belongs there and not in this form.
void TFCadFidelidade::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

// Describes the master fields, wires the events, prepares the cycle and the lists, and opens the
// master last. Opening earlier would let the first AfterOpen pass without a handler, and the
// controls would not be adjusted to the kind. The filter "Fidelidade.Id IS NULL" makes that first
// opening bring no rule, since Id is the key; a rule appears once "Localizar" sets another filter.
void TFCadFidelidade::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Flags shared by the fields the user may fill in. Id and Confirmado do without them and are
    // read-only, so the confirmation state can't be typed here.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Wraps a 0/1 field so that it is shown and typed as text. The handlers outlive this method
    // and keep referring to the object GetEvento returned, so that object must live at least as
    // long as the dataset.
    const auto simNao = [&evento](TKyMetaFieldDef d) {
        // The text is put in capitals to match the combo items "SIM" and "NÃO": a text such as
        // "Não" becomes "NÃO" and is found in the list, where the mixed-case form would differ
        // from the item.
        d.OnGetText = [&evento](Field& f, QString& t, bool x) {
            evento.BooleanGetText(f, t, x);
            t = t.toUpper();
        };
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    // Same idea for the two hours: the bound handlers store the address of the event object, not a
    // copy of it.
    const auto hora = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::HoraGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::HoraSetText, &evento);
        return d;
    };
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Fidelidade", .Filter = "Fidelidade.Id IS NULL",
                                   .Order = "Fidelidade.Id"}, {
        {.FieldName = "Id", .Origin = "Fidelidade.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Fidelidade.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado | ffRequired},
        {.FieldName = "Tipo", .Origin = "Fidelidade.Tipo", .DataType = ftString, .Size = 30, .DisplayLabel = "Tipo",
         .DisplayWidth = 18, .DefaultValue = "Padrão", .Flags = editado | ffRequired},
        {.FieldName = "Valor", .Origin = "Fidelidade.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00##",
         .DisplayLabel = "Porcentagem", .DisplayWidth = 12, .DefaultValue = 0, .Flags = editado | ffRequired,
         .ValidChars = "0123456789,."},
        simNao({.FieldName = "VendaEmAberto", .Origin = "Fidelidade.VendaEmAberto", .DataType = ftInteger,
                .DisplayLabel = "Venda em aberto", .DefaultValue = 1, .Flags = editado}),
        simNao({.FieldName = "VendaAntecipada", .Origin = "Fidelidade.VendaAntecipada", .DataType = ftInteger,
                .DisplayLabel = "Venda antecipada", .DefaultValue = 1, .Flags = editado}),
        {.FieldName = "PlataformaTramela", .Origin = "Fidelidade.PlataformaTramela", .DataType = ftInteger,
         .DisplayLabel = "Tramela", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "PlataformaEcommerce", .Origin = "Fidelidade.PlataformaEcommerce", .DataType = ftInteger,
         .DisplayLabel = "E-Commerce", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "PlataformaOrvitaParceiros", .Origin = "Fidelidade.PlataformaOrvitaParceiros",
         .DataType = ftInteger, .DisplayLabel = "Orvita Parceiros", .DefaultValue = 0, .Flags = editado | ffRequired},
        simNao({.FieldName = "Confirmado", .Origin = "Fidelidade.Confirmado", .DataType = ftInteger,
                .DisplayLabel = "Confirmado?", .Flags = ffReadOnly | ffHistory}),
        hora({.FieldName = "HoraVigenciaInicial", .Origin = "Fidelidade.HoraVigenciaInicial", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência inicial", .DefaultValue = "00:00:00", .Flags = editado}),
        hora({.FieldName = "HoraVigenciaFinal", .Origin = "Fidelidade.HoraVigenciaFinal", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência final", .DefaultValue = "00:00:00", .Flags = editado}),
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarFidelidade(*dsMestre); });
    // Opening and scrolling can both bring a rule of another kind under the same controls, so each
    // adjusts them again.
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { AjustarControlesPorTipo(); });
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { AjustarControlesPorTipo(); });
    // A new rule shuts the seat page first and then sets the controls from the default kind,
    // "Padrão", which leaves the percentage editable.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        HabilitarPaginas();
        AjustarControlesPorTipo();
    });
    // Saving ends the insert state that kept the seat page shut, so the pages are worked out
    // again: an "Upgrade de pontos" rule gets its seats from this point on.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) { HabilitarPaginas(); });
    // Cancelling may bring back another kind or leave no row, so both the pages and the controls
    // are set again from what remains.
    FEventos.Ligar(dsMestre->AfterCancel, [this](DataSet&) {
        HabilitarPaginas();
        AjustarControlesPorTipo();
    });
    FCiclo->Preparar();
    FListas->Preparar();
    // Has to follow the cycle's own preparation, because it retitles and reorders fields already
    // described in the situation dataset.
    DescreverSituacao();
    dsMestre->Open();
}

// The situation notes as this registry titles them: note, user, moment.
void TFCadFidelidade::DescreverSituacao()
{
    // Works on copies of the field descriptions: the three titled ones are taken out of the rest,
    // changed, and put back at the end in the order of the table. With Id, Usuario,
    // DataHoraRegistro and Obs, the result is Id, Obs, Usuario, DataHoraRegistro.
    TKyMetaFields& campos = FCiclo->dsSituacao->Metadata().Fields();
    struct Titulo {
        const char* Campo;
        const char* Rotulo;
        int Largura;
        const char* Formato;
    };
    const Titulo titulos[] = {{"Obs", "Observação", 44, nullptr},
                              {"Usuario", "Usuário", 30, nullptr},
                              {"DataHoraRegistro", "Data hora registro", 15, "dd/mm/yyyy hh:nn"}};
    std::vector<TKyMetaField> ordem;
    std::vector<TKyMetaField> resto;
    for (int i = 0; i < campos.Count(); ++i)
        resto.push_back(campos[i]);
    for (const Titulo& t : titulos)
        for (auto it = resto.begin(); it != resto.end(); ++it)
            if (it->FieldName == QLatin1String(t.Campo)) {
                // The captions hold accented letters and so are read as UTF-8; the field names and
                // the format are plain ASCII, for which Latin-1 is enough.
                it->DisplayLabel = QString::fromUtf8(t.Rotulo);
                it->DisplayWidth = t.Largura;
                // A null format keeps whatever format the field already had.
                if (t.Formato)
                    it->DisplayFormat = QLatin1String(t.Formato);
                // Copied before the erase, which destroys the element the iterator points to.
                ordem.push_back(*it);
                resto.erase(it);
                // The erase invalidates the iterator, so the inner loop must stop here; going on
                // to its increment would be undefined behaviour. A name missing from the dataset
                // simply ends the loop with nothing moved.
                break;
            }
    // Fields were moved between the two vectors and none dropped, so the joined one has
    // campos.Count() entries again and the loop below stays within it.
    resto.insert(resto.end(), ordem.begin(), ordem.end());
    for (int i = 0; i < campos.Count(); ++i)
        campos.setItems(i, resto[std::size_t(i)]);
}

// Lets the base class set the pages and then overrides the seat page alone. It leaves early when
// the seat list is not yet created, the master is closed, or there is no row and none being
// inserted, since the kind could not be read then.
void TFCadFidelidade::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    if (!Poltrona || !dsMestre->Active() || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    const QString tipo = dsMestre->FieldByName(QStringLiteral("Tipo")).AsString();
    // An empty kind leaves the seat page as the base class set it, rather than counting as a kind
    // other than "Padrão" and opening the page.
    if (!tipo.isEmpty())
        Poltrona->Pagina->setPageEnabled(!TipoPadraoFidelidade(tipo));
    // Comes after the test of the kind so that it wins: even an "Upgrade de pontos" rule keeps its
    // seats shut while it is being inserted, as there is no saved rule yet for them to belong to.
    if (dsMestre->State() == TDataSetState::dsInsert)
        Poltrona->Pagina->setPageEnabled(false);
}

// Reads the kind from the dataset, not from the combo, so it gives the same answer after a scroll,
// an insert or a cancel. Without a row to read it leaves the controls untouched.
void TFCadFidelidade::AjustarControlesPorTipo()
{
    if (!dsMestre->Active() || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        return;
    const bool padrao = TipoPadraoFidelidade(dsMestre->FieldByName(QStringLiteral("Tipo")).AsString());
    for (TKyDBEdit* e : {edtValor})
        e->setReadOnly(!padrao);
    // A read-only edit would still take the focus, so the focus policy is switched along with it
    // and the Tab key passes over the percentage.
    edtValor->setFocusPolicy(padrao ? Qt::StrongFocus : Qt::NoFocus);
    cbxVendaEmAberto->setEnabled(padrao);
    chkPlataformaTramela->setEnabled(padrao);
    chkPlataformaOrvitaParceiros->setEnabled(padrao);
    // Stays enabled for both kinds: it is the one platform a rule other than "Padrão" can keep,
    // and confirmation asks for at least one.
    chkPlataformaEcommerce->setEnabled(true);
    Field& valor = dsMestre->FieldByName(QStringLiteral("Valor"));
    // Clears a percentage left over from "Padrão": 12,50 becomes 0 when the kind changes to
    // "Upgrade de pontos". A null or zero value is left alone, which avoids putting the dataset
    // into edit for nothing.
    if (!padrao && !valor.IsNull() && valor.AsCurrency() > Currency()) {
        // A field can be written only while its dataset is being edited or inserted; a dataset
        // already in one of these states must not be sent to Edit again.
        if (!dsMestre->IsEditing())
            dsMestre->Edit();
        valor.setAsCurrency(Currency());
    }
}

// A search that returns false leaves the current filter as it is. Otherwise the chosen id, written
// as a number, becomes the filter, so the master holds that one rule.
void TFCadFidelidade::navMestreLocalizarClick()
{
    TFidelidade f;
    if (GetBusca().Fidelidade(f))
        Filtrar(dsMestre, QStringLiteral("Fidelidade.Id = ") + QString::number(f.Id));
}

TFCadFidelidade* ExibirCadFidelidade()
{
    return ShowForm<TFCadFidelidade>(nullptr);
}
