/*
 * Runs a two-page wizard that lists registrations deleted at the customer's request. The
 * constructor builds both pages and wires the locality and state lookups, and FormCreate prepares
 * the result dataset. Moving from the parameters to the result checks the period, turns the edits
 * into a filter and copies the query's rows into the client dataset behind the grid. The locality
 * and state edits depend on each other: a locality that names its state locks the state edit
 * through travarUF.
 */
#include "uRelCadastroExcluidoLGPD.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "MenuGradeDemonstrativo.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uMsgDadosDlg.h"

TFRelCadastroExcluidoLGPD::TFRelCadastroExcluidoLGPD(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelCadastroExcluidoLGPD"));
    setWindowTitle(QStringLiteral("Relatório de cadastros excluídos por solicitação do cliente - LGPD"));
    // One value serves both date edits, so the form opens on a period of a single day, today.
    const Variant hoje(TDateTime::today().datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Rows = JuntarLinhas({
            {{.Kind = ckComboBox, .Name = "cbxSistema", .Caption = "Sistema", .Width = 24,
              .Items = {"", "Tramela ZoriDiruvi", "Tramela PDV", "E-commerce", "Orvita Parceiro", "Parceiro +370"},
              .Style = csDropDownList, .Into = &cbxSistema}},
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
            {{.Kind = ckEdit, .Name = "edtIdadeDaPessoa", .Caption = "Idade", .Width = 6, .DataType = dtInteger,
              .Into = &edtIdadeDaPessoa},
             {.Kind = ckComboBox, .Name = "cbxGenero", .Caption = "Gênero ", .Width = 14, .Beside = true,
              .Items = {"", "Masculino", "Feminino"}, .Style = csDropDownList, .Into = &cbxGenero}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Caption = "Localidade", .Width = 8,
                              .DataType = dtInteger, .Into = &edtLocalidade_Id},
                             "edtLocalidade_Nome", &edtLocalidade_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Caption = "UF", .Width = 8,
                              .CharCase = ecUpperCase, .MaxLength = 2, .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
        })});
    // clang-format on
    edtIdadeDaPessoa->setAlignment(TAlignment::Right);
    edtLocalidade_Nome->setCharCase(ecUpperCase);
    edtUF_Nome->setCharCase(ecUpperCase);
    // The SELECT's columns, the target edits and the list returned by Buscar must keep the same
    // order: locality name, state abbreviation, state name. The LEFT JOIN lets a locality without
    // a state be found too; its abbreviation, c[1], is then empty and Achado leaves the state edit
    // open.
    LigarCodigo(edtLocalidade_Id, {edtLocalidade_Nome, edtUF_Sigla, edtUF_Nome},
                {.Consulta = "SELECT UPPER(Localidade.Nome), UF.Sigla, UF.Nome FROM Localidade"
                             " LEFT JOIN UF ON UF.Id = Localidade.UF_Id WHERE Localidade.Id = :Codigo",
                 .Buscar = [this]() -> std::optional<TKyEscolhaCodigo> {
                     // Unlocked before the dialog opens; Achado is the one place that locks it
                     // again.
                     travarUF(false);
                     TLocalidade l;
                     if (!GetBusca().Localidade(l))
                         return std::nullopt;
                     return TKyEscolhaCodigo{l.Id, {l.Nome.toUpper(), l.UF_Sigla, l.UF_Nome}};
                 },
                 .Mensagem = "Localidade não cadastrada ou indisponivel: %d",
                 .Achado = [this](const QStringList& c) { travarUF(c.size() > 1 && !c[1].isEmpty()); }});
    // A state's abbreviation may stand in several countries: the user picks one.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     auto q = KyOpenQuery(DM->ConnectionLeitura,
                                          QStringLiteral("SELECT UF.Id, UF.Nome, UF.Sigla, Pais.Nome AS Pais FROM UF"
                                                         " JOIN Pais ON Pais.Id = UF.Pais_Id WHERE UF.Sigla = :Sigla"
                                                         " ORDER BY Pais.Nome"),
                                          {{"Sigla", Codigo.toString()}});
                     if (q->IsEmpty())
                         return std::nullopt;
                     // A single match is taken without asking. With several, the values returned
                     // below are read from the query's current record, so the dialog has to work
                     // on this same query object.
                     if (q->RecordCount() > 1) {
                         // The id means nothing to the user and the abbreviation is the same in
                         // every row, so only the state and its country are left to choose by.
                         q->FieldByName("Id").setVisible(false);
                         q->FieldByName("Sigla").setVisible(false);
                         q->FieldByName("Nome").setDisplayWidth(20);
                         q->FieldByName("Pais").setDisplayLabel(QStringLiteral("País"));
                         q->FieldByName("Pais").setDisplayWidth(20);
                         // Giving up the choice aborts the lookup. Returning nullopt here would
                         // instead report an existing abbreviation as not registered.
                         if (!MsgDadosSelecionar(q.get(), 400, 300, QStringLiteral("Unidade federativa"),
                                                 QStringLiteral("Escolha a unidade federativa e confirme.")))
                             throw EAbort();
                     }
                     // The abbreviation comes first although its target above is nullptr; without
                     // it the name would no longer line up with edtUF_Nome.
                     return QStringList{q->FieldByName("Sigla").AsString(), q->FieldByName("Nome").AsString()};
                 },
                 .Buscar = buscaCodigo::UF(),
                 .Mensagem = "Unidade federativa não cadastrada ou indisponível: %s"});

    // Created before the page, because the page's description takes the dtsResultado pointer by
    // value.
    dtsResultado = FontePagina(this, "Resultado", cdsResultado, false);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Resultado encontrado pela consulta.",
                                       .Source = dtsResultado,
                                       .Rows = {{.Kind = ckGrid, .Name = "cxGrid1", .Into = &cxGrid1}}});
    cxGrid1->setReadOnly(true);
    cxGrid1->setExOptions(cxGrid1->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    KyCarregarTextosGrade(*cxGrid1);
    popResultado = MenuGradeDemonstrativo(*cxGrid1, "Resultado");
    popResultado->ExportAction()->setObjectName(QStringLiteral("mniExportarXLS"));
    popResultado->Options().Filter = KyExportFilterXls();
    popResultado->Options().DefaultExt = QStringLiteral("xls");
}

TFRelCadastroExcluidoLGPD::~TFRelCadastroExcluidoLGPD() = default;

void TFRelCadastroExcluidoLGPD::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // The columns defined here also drive the copy in Carregar, which looks up each of them by
    // name in the query.
    PrepararCadastroExcluido(*cdsResultado);
    // The grid stays without data until a search has succeeded; MostrarResultado is given the
    // source and the dataset at the end of Carregar.
    dtsResultado->setDataSet(nullptr);
    cbxSistema->setFocus();
}

// Locking makes the state edit read-only, hides its search button and takes it out of the focus
// order; unlocking reverses all three. The text itself is not touched, so an abbreviation filled
// in by a locality stays after unlocking.
void TFRelCadastroExcluidoLGPD::travarUF(bool Travar)
{
    edtUF_Sigla->setReadOnly(Travar);
    edtUF_Sigla->setButtonVisible(!Travar);
    edtUF_Sigla->setFocusPolicy(Travar ? Qt::NoFocus : Qt::StrongFocus);
    // The inner editor has a focus policy of its own and would still accept the focus if only the
    // outer control were changed. It may be null, hence the test.
    if (edtUF_Sigla->Editor())
        edtUF_Sigla->Editor()->setFocusPolicy(Travar ? Qt::NoFocus : Qt::StrongFocus);
    // The abbreviation came from the locality's own record, so it is marked as validated instead
    // of being left for another lookup, which could ask for the country.
    if (Travar)
        edtUF_Sigla->setValidated(true);
}

// Blank edits are treated differently by field: a blank age leaves Idade at the struct's default,
// so a typed 0 is still passed on as an age, while a blank locality becomes 0.
TFiltroCadastroExcluido TFRelCadastroExcluidoLGPD::Filtro() const
{
    TFiltroCadastroExcluido f;
    f.DataInicial = edtDataInicial->Date();
    f.DataFinal = edtDataFinal->Date();
    f.Sistema = cbxSistema->Text();
    if (!edtIdadeDaPessoa->Text().trimmed().isEmpty())
        f.Idade = edtIdadeDaPessoa->AsInteger();
    f.Genero = cbxGenero->Text();
    f.Localidade_Id = edtLocalidade_Id->Text().trimmed().isEmpty() ? 0 : edtLocalidade_Id->AsInteger();
    f.UF_Sigla = edtUF_Sigla->Text().trimmed();
    return f;
}

void TFRelCadastroExcluidoLGPD::VerificarPeriodo()
{
    const TDateTime de = edtDataInicial->Date(), ate = edtDataFinal->Date();
    // Only the days are compared, so a period of one day is valid, while 10 May to 9 May is
    // refused. This check needs both dates; a missing one falls through to the next check.
    if (!de.isZero() && !ate.isZero() && ate.datePart() < de.datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido para a data de registro."));
    if (de.isZero() || ate.isZero())
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação.\rÉ obrigatório informar um período de "
                                  "registro."));
}

// Validates the edits first, so that Filtro reads settled values, then detaches the source and
// empties the dataset before loading. Rows of an earlier search therefore can't remain on the grid
// if this one fails or finds nothing.
void TFRelCadastroExcluidoLGPD::Carregar()
{
    edtIdadeDaPessoa->Validate();
    edtLocalidade_Id->Validate();
    edtUF_Sigla->Validate();
    dtsResultado->setDataSet(nullptr);
    cdsResultado->EmptyDataSet();
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) {
            auto q = BuscarCadastrosExcluidos(DM->Connection, Filtro());
            // Keeps the controls from following the dataset while rows are appended one by one; it
            // lasts until the end of this block.
            DisabledControls quieto(*cdsResultado);
            for (q->First(); !q->Eof(); q->Next()) {
                cdsResultado->Append();
                // Copies by field name, so the order of the query's columns doesn't matter, but a
                // column added to the client dataset must also be supplied by the query under the
                // same name.
                for (const auto& f : cdsResultado->Fields())
                    f->setValue(q->FieldByName(f->FieldName()).Value());
                cdsResultado->Post();
            }
        });
    // Tested after the waiting call has returned, so the message isn't raised from inside the
    // load.
    if (cdsResultado->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    MostrarResultado(*cxGrid1, nullptr, *dtsResultado, *cdsResultado, QString());
}

// The base class gets ToPage by reference and may redirect it, so the target is compared only
// after its call. The page being left is noted beforehand. Only the step from parameters to result
// starts a search.
void TFRelCadastroExcluidoLGPD::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre && ToPage == pagResultado) {
        VerificarPeriodo();
        Carregar();
    }
}

TFRelCadastroExcluidoLGPD* ExibirRelCadastroExcluidoLGPD()
{
    return ShowForm<TFRelCadastroExcluidoLGPD>(nullptr);
}
