/*
 * Edits one state at a time, together with its postcode ranges, card-terminal stores and ICMS
 * equivalences. The constructor builds the pages and the three detail datasets, FormCreate ties
 * each page to its dataset, and Preparar describes the tables and opens the master, which starts
 * empty until a search picks a state. Lookup fields work in two ways, by typed text in OnSetText
 * or by a search button, and both end by writing the hidden id with its visible texts. A change of
 * country or region also refreshes PaisRegiao_Id, which VerificarSalvar requires before the state
 * is posted.
 */
#include "uUF.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace {

const QString SMsgRegiaoUF = QStringLiteral("Região não cadastrada ou indisponível: %d");
// Serves both mismatches in VerificarSalvar: a rate without its text, and a text without a rate.
const QString SMsgInformacaoUF =
    QStringLiteral("Informação adicional obrigatório se a alíquota da redução for informada.");

// Puts a dataset into edit before a search button writes to it. Only the browse state is changed,
// so a record being inserted or already in edit goes on as it is.
void EditarUF(DataSet& ds)
{
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
}

} // namespace

TFUF::TFUF(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FUF"));
    setWindowTitle(QStringLiteral("Estados"));
    MontarPagina(
        this,
        {.Name = "pagMestre",
         .Title = "Principal",
         .Subtitle = "Cadastro e manutenção de estados.",
         .Rows = {
             {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true},
             {.Kind = ckEdit, .Name = "edtSigla", .Field = "Sigla", .Caption = "Sigla", .Width = 5},
             {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .Width = 40},
             {.Kind = ckEdit, .Name = "edtICMSSaida", .Field = "ICMSSaida", .Caption = "ICMS Estadual", .Width = 10},
             {.Kind = ckComboEdit,
              .Name = "edtPais_Sigla",
              .Field = "Pais_Sigla",
              .Caption = "País",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtPais_SiglaButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtPais_Nome",
              .Field = "Pais_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckComboEdit,
              .Name = "edtRegiao_Id",
              .Field = "Regiao_Id",
              .Caption = "Região",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtRegiao_IdButtonClick(); },
              .Into = &edtRegiao_Id},
             {.Kind = ckEdit,
              .Name = "edtRegiao_Nome",
              .Field = "Regiao_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckCheckBox,
              .Name = "chkLojaTEF_MultiEmpresa",
              .Field = "LojaTEF_MultiEmpresa",
              .Caption = "Habilitar esta unidade federativa para pagamento multi-empresas pelo TEF",
              .Into = &chkLojaTEF_MultiEmpresa},
             {.Kind = ckEdit, .Name = "edtTimezone", .Field = "Timezone", .Caption = "Timezone", .Width = 8},
             {.Kind = ckGroup,
              .Name = "grpReducaoBaseCalculo",
              .Caption = "Redução da base de cálculo do ICMS para trechos intermunicipais",
              .Rows = {{.Kind = ckEdit,
                        .Name = "edtAliquotaReducaoBaseCalculo",
                        .Field = "AliquotaReducaoBaseCalculo",
                        .Caption = "Alíquota ( % )",
                        .Width = 10,
                        .Into = &edtAliquotaReducaoBaseCalculo},
                       {.Kind = ckEdit,
                        .Name = "edtInformacaoAdicionalReducaoBaseCalculo",
                        .Field = "InformacaoAdicionalReducaoBaseCalculo",
                        .Caption = "Informação adicional do bilhete",
                        .Into = &edtInformacaoAdicionalReducaoBaseCalculo}}},
         }});
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Takes the pointers by reference, so the dataset and source made by CriarDetalhe land in the
    // form's members. The pages below receive those sources by value, so the three calls must come
    // before them.
    auto detalhe = [this](const char* nome, TKyZDataSet*& ds, TKyDataSource*& dts) {
        ds = CriarDetalhe(nome, dts, QStringLiteral("UF_Id"));
    };
    detalhe("CEP", dsCEP, dtsCEP);
    detalhe("LojaTEF", dsLojaTEF, dtsLojaTEF);
    detalhe("ICMS", dsICMS, dtsICMS);

    pagCEP = MontarPagina(this, {.Name = "pagCEP",
                                 .Title = "CEP",
                                 .Subtitle = "Cadastro e manutenção de faixa de CEP do Estado.",
                                 .Source = dtsCEP,
                                 .Rows = {{.Kind = ckGrid, .Name = "grdCEP"}}});
    pagLojasTEF =
        MontarPagina(this, {.Name = "pagLojasTEF",
                            .Title = "Lojas TEF",
                            .Subtitle = "Cadastro e manutenção de lojas TEF por empresa (pagamento multi-empresa).",
                            .Source = dtsLojaTEF,
                            .Rows = {{.Kind = ckNavigator, .Name = "navLojaTEF"},
                                     {.Kind = ckGrid, .Name = "grdLojaTEF", .Into = &grdLojaTEF}}});
    pagICMSFederal = MontarPagina(
        this,
        {.Name = "pagICMSFederal",
         .Title = "ICMS Federal",
         .Subtitle = "Cadastro e manutenção de tabela de equivalência para redução da base de calculo do ICMS.",
         .Source = dtsICMS,
         .Rows = {{.Kind = ckNavigator, .Name = "navICMS"}, {.Kind = ckGrid, .Name = "grdICMS", .Into = &grdICMS}}});
    // The grids exist only once their pages are built, as Into fills the two pointers there. The
    // handlers answer the ellipsis buttons that Preparar sets up in AfterOpen.
    grdLojaTEF->OnEditButtonClick = [this](TDBGrid&) { grdLojaTEFEditButtonClick(); };
    grdICMS->OnEditButtonClick = [this](TDBGrid&) { grdICMSEditButtonClick(); };

    // Multi-company card-terminal payment is a right of its own, read once as the form is made.
    const bool permitido = DM && DM->ActionList.Permitido("actHabilitarUFMultiEmpresaTEF");
    // A null DM counts as having no right. The box is then hidden as well as disabled, while the
    // store page is only disabled.
    chkLojaTEF_MultiEmpresa->setVisible(permitido);
    chkLojaTEF_MultiEmpresa->setEnabled(permitido);
    pagLojasTEF->setEnabled(permitido);
}

void TFUF::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master page has no paOpen because Preparar opens dsMestre itself; the details are not
    // opened there and depend on paOpen of their page. The postcode page lacks paPost, unlike the
    // other two detail pages.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagCEP, {dsCEP}, {paOpen, paClose});
    FPageLinks->Add(pagLojasTEF, {dsLojaTEF}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagICMSFederal, {dsICMS}, {paOpen, paClose, paPost});
    Preparar();
}

void TFUF::HabilitarPaginas()
{
    // Leaves pagLojasTEF alone, since its state comes from the right read in the constructor;
    // enabling it here would override that right.
    pagCEP->setEnabled(false);
}

void TFUF::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // The key is never null, so the filter "UF.Id IS NULL" matches no state and the form opens
    // without loading the table; navMestreLocalizarClick supplies the real filter. The left joins
    // keep a state visible even when its country or region is not found.
    dsMestre->Metadata().Describe(
        {.TableName = "UF",
         .Joins = "LEFT JOIN Pais ON Pais.Id = UF.Pais_Id LEFT JOIN Regiao ON Regiao.Id = UF.Regiao_Id",
         .Filter = "UF.Id IS NULL",
         .Order = "UF.Sigla"},
        {
            {.FieldName = "Id",
             .Origin = "UF.Id",
             .DataType = ftInteger,
             .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Sigla",
             .Origin = "UF.Sigla",
             .DataType = ftString,
             .DisplayLabel = "Sigla",
             .Flags = editado | ffRequired},
            {.FieldName = "Nome",
             .Origin = "UF.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .Flags = editado | ffRequired},
            {.FieldName = "ICMSSaida",
             .Origin = "UF.ICMSSaida",
             .DataType = ftFloat,
             .DisplayFormat = "#,##0.00%",
             .DisplayLabel = "ICMS Estadual",
             .Flags = editado | ffRequired,
             .MinValue = 0,
             .MaxValue = 99.99},
            {.FieldName = "Pais_Id",
             .Origin = "UF.Pais_Id",
             .DataType = ftInteger,
             .DisplayLabel = "País",
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "Pais_Sigla",
             .Origin = "Pais.Sigla",
             .DataType = ftString,
             .DisplayLabel = "País",
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The typed code is turned into Pais_Id, the column that belongs to UF; the
                     // code and name come from the joined Pais. The pair is refreshed afterwards
                     // because it is looked up from the new Pais_Id.
                     GetEvento().PaisSetText(*dsMestre, QStringLiteral("Pais_Id"), QStringLiteral("Pais_Sigla"),
                                             QStringLiteral("Pais_Nome"), text);
                     AtualizarPaisRegiao();
                 }},
            {.FieldName = "Pais_Nome",
             .Origin = "Pais.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome do país",
             .Flags = ffReadOnly},
            {.FieldName = "Regiao_Id",
             .Origin = "UF.Regiao_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Região",
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The region is resolved within the country already in the record, so the
                     // country has to be filled in first. If the country changes later,
                     // AtualizarPaisRegiao looks the pair up again with the region that is there.
                     GetEvento().PaisRegiaoSetText(*dsMestre, QStringLiteral("Regiao_Id"),
                                                   QStringLiteral("Regiao_Nome"), text,
                                                   dsMestre->FieldByName(QStringLiteral("Pais_Id")).AsInteger());
                     AtualizarPaisRegiao();
                 }},
            {.FieldName = "Regiao_Nome",
             .Origin = "Regiao.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome da região",
             .Flags = ffReadOnly},
            {.FieldName = "PaisRegiao_Id",
             .Origin = "UF.PaisRegiao_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffReadOnly | ffHide},
            {.FieldName = "LojaTEF_MultiEmpresa",
             .Origin = "UF.LojaTEF_MultiEmpresa",
             .DataType = ftInteger,
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "Timezone",
             .Origin = "UF.Timezone",
             .DataType = ftSmallint,
             .DisplayLabel = "Timezone",
             .Flags = editado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::MinutoGetText, &GetEvento()),
             .OnSetText = std::bind_front(&TEvento::MinutoSetText, &GetEvento())},
            {.FieldName = "AliquotaReducaoBaseCalculo",
             .Origin = "UF.AliquotaReducaoBaseCalculo",
             .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00",
             .DisplayLabel = "Alíquota ( % )",
             .DefaultValue = 0,
             .Flags = editado},
            {.FieldName = "InformacaoAdicionalReducaoBaseCalculo",
             .Origin = "UF.InformacaoAdicionalReducaoBaseCalculo",
             .DataType = ftString,
             .DisplayLabel = "Informação adicional do bilhete",
             .Flags = editado},
        });
    // An exception raised in VerificarSalvar stops the post, so the record stays in edit for
    // correction.
    dsMestre->BeforePost = [this](DataSet&) { VerificarSalvar(); };
    // The postcode ranges go in the same transaction as their state.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Inserting or changing a state leaves its postcode ranges untouched.
        if (kind != ukDelete)
            return;
        SqlTransaction tx(*dsMestre->Connection());
        ExcluirTudo({dsCEP});
        tx.commit();
    };

    // Shares the master's connection, because the transaction opened in BeforeUpdate is on that
    // connection and covers the range deletions only if they run there too.
    dsCEP->setConnection(dsMestre->Connection());
    dsCEP->setIdField(QStringLiteral("Id"));
    // UF_Id is the link field named to CriarDetalhe, hidden because the user has no reason to type
    // it. Postcodes are integers, so leading zeros are not kept: 01000000 is held as 1000000.
    dsCEP->Metadata().Describe(
        {.TableName = "UFCEP", .Order = "UFCEP.CEPInicial"},
        {
            {.FieldName = "Id", .Origin = "UFCEP.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "UF_Id",
             .Origin = "UFCEP.UF_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "CEPInicial",
             .Origin = "UFCEP.CEPInicial",
             .DataType = ftInteger,
             .DisplayLabel = "CEP inicial",
             .DisplayWidth = 15,
             .Flags = editado | ffRequired},
            {.FieldName = "CEPFinal",
             .Origin = "UFCEP.CEPFinal",
             .DataType = ftInteger,
             .DisplayLabel = "CEP final",
             .DisplayWidth = 15,
             .Flags = editado | ffRequired},
        });

    dsLojaTEF->setConnection(dsMestre->Connection());
    dsLojaTEF->setIdField(QStringLiteral("Id"));
    // Empresa_Id refers to Pessoa.Id, and the company code is reached from there through
    // PessoaEmpresa. Both are left joins, so a store whose company is not found still appears,
    // with code and name blank.
    dsLojaTEF->Metadata().Describe(
        {.TableName = "UFTEF",
         .Joins = "JOIN UF ON UF.Id = UFTEF.UF_Id LEFT JOIN Pessoa ON Pessoa.Id = UFTEF.Empresa_Id"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id",
         .Order = "PessoaEmpresa.Codigo"},
        {
            {.FieldName = "Id", .Origin = "UFTEF.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "UF_Id",
             .Origin = "UFTEF.UF_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Empresa_Id",
             .Origin = "UFTEF.Empresa_Id",
             .DataType = ftInteger,
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "Empresa_Codigo",
             .Origin = "PessoaEmpresa.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código",
             .DisplayWidth = 7,
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // Only Empresa_Id is stored in UFTEF; the code typed in the grid is the way
                     // to find it, and the name follows for display.
                     GetEvento().EmpresaSetText(*dsLojaTEF, QStringLiteral("Empresa_Id"),
                                                QStringLiteral("Empresa_Codigo"), QStringLiteral("Empresa_Nome"), text);
                 }},
            {.FieldName = "Empresa_Nome",
             .Origin = "Pessoa.Nome",
             .DataType = ftString,
             .DisplayLabel = "Empresa nome",
             .DisplayWidth = 60,
             .Flags = ffReadOnly},
            {.FieldName = "CodigoLojaTEF",
             .Origin = "UFTEF.CodigoLojaTEF",
             .DataType = ftString,
             .DisplayLabel = "Código da loja TEF",
             .DisplayWidth = 15,
             .Flags = editado | ffRequired},
            {.FieldName = "CodigoLojaPIX",
             .Origin = "UFTEF.CodigoLojaPIX",
             .DataType = ftString,
             .DisplayLabel = "Código da loja PIX",
             .DisplayWidth = 15,
             .Flags = editado | ffRequired},
        });
    // Set on each open, not once, since the page link closes and reopens this dataset. The
    // ellipsis is what leads to grdLojaTEFEditButtonClick.
    dsLojaTEF->AfterOpen = [this](DataSet&) {
        grdLojaTEF->SetButtonStyle(QStringLiteral("Empresa_Codigo"), cbsEllipsis);
    };

    dsICMS->setConnection(dsMestre->Connection());
    dsICMS->setIdField(QStringLiteral("Id"));
    // Each row names two states: UF_Id is the owner being edited and UF_Id_Destino the other one.
    // The join follows the destination, so a row with UF_Id 1 and UF_Id_Destino 2 shows the code
    // and name of state 2.
    dsICMS->Metadata().Describe(
        {.TableName = "UFEquivalenciaICMS",
         .Joins = "LEFT JOIN UF AS UFDestino ON UFDestino.Id = UFEquivalenciaICMS.UF_Id_Destino",
         .Order = "UFEquivalenciaICMS.Id"},
        {
            {.FieldName = "Id",
             .Origin = "UFEquivalenciaICMS.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "UF_Id",
             .Origin = "UFEquivalenciaICMS.UF_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "UF_Id_Destino",
             .Origin = "UFEquivalenciaICMS.UF_Id_Destino",
             .DataType = ftInteger,
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "UF_Sigla",
             .Origin = "UFDestino.Sigla",
             .DataType = ftString,
             .DisplayLabel = "UF",
             .DisplayWidth = 9,
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     GetEvento().UFSetText(*dsICMS, QStringLiteral("UF_Id_Destino"), QStringLiteral("UF_Sigla"),
                                           QStringLiteral("UF_Nome"), QString(), text);
                 }},
            {.FieldName = "UF_Nome",
             .Origin = "UFDestino.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome",
             .DisplayWidth = 60,
             .Flags = ffReadOnly},
            {.FieldName = "ICMS",
             .Origin = "UFEquivalenciaICMS.ICMS",
             .DataType = ftFloat,
             .DisplayFormat = "#,##0.00%",
             .DisplayLabel = "ICMS %",
             .DisplayWidth = 15,
             .Flags = editado | ffRequired,
             .MinValue = 0,
             .MaxValue = 99.99},
        });
    dsICMS->AfterOpen = [this](DataSet&) { grdICMS->SetButtonStyle(QStringLiteral("UF_Sigla"), cbsEllipsis); };
    // Opened last, when the fields, the checks and the detail connections are all in place.
    dsMestre->Open();
}

void TFUF::navMestreLocalizarClick()
{
    TUF uf;
    // Only the numeric id goes into the condition, for example "UF.Id = 12". If nothing is picked
    // the current state stays on screen.
    if (GetBusca().UF(uf))
        Filtrar(dsMestre, QStringLiteral("UF.Id = ") + QString::number(uf.Id));
}

void TFUF::edtPais_SiglaButtonClick()
{
    TPais p;
    if (!GetBusca().Pais(p, true))
        return;
    // Comes after the search, so that a cancelled one does not leave the state in edit with
    // nothing changed.
    EditarUF(*dsMestre);
    dsMestre->ForceValue(QStringLiteral("Pais_Id"), Variant(p.Id));
    dsMestre->ForceValue(QStringLiteral("Pais_Sigla"), Variant(p.Sigla));
    dsMestre->ForceValue(QStringLiteral("Pais_Nome"), Variant(p.Nome));
    // Needed here because ForceValue does not run the field's OnSetText, where typed text gets the
    // same refresh. It must follow the write of Pais_Id, which it reads.
    AtualizarPaisRegiao();
}

void TFUF::edtRegiao_IdButtonClick()
{
    TRegiao r;
    // Offers the regions of the country now in the record, the same restriction that applies to a
    // typed region.
    if (!GetBusca().PaisRegiao(r, dsMestre->FieldByName(QStringLiteral("Pais_Id")).AsInteger()))
        return;
    EditarUF(*dsMestre);
    dsMestre->ForceValue(QStringLiteral("Regiao_Id"), Variant(r.Id));
    dsMestre->ForceValue(QStringLiteral("Regiao_Nome"), Variant(r.Nome));
    AtualizarPaisRegiao();
}

void TFUF::grdLojaTEFEditButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    EditarUF(*dsLojaTEF);
    // The id to store is the company's Pessoa_Id, matching the join of dsLojaTEF on Pessoa.Id; its
    // Codigo is only shown.
    dsLojaTEF->ForceValue(QStringLiteral("Empresa_Id"), Variant(e.Pessoa_Id));
    dsLojaTEF->ForceValue(QStringLiteral("Empresa_Codigo"), Variant(e.Codigo));
    dsLojaTEF->ForceValue(QStringLiteral("Empresa_Nome"), Variant(e.Nome));
}

void TFUF::grdICMSEditButtonClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    EditarUF(*dsICMS);
    // Writes the destination and not UF_Id, which keeps pointing to the state being edited.
    dsICMS->ForceValue(QStringLiteral("UF_Id_Destino"), Variant(uf.Id));
    dsICMS->ForceValue(QStringLiteral("UF_Sigla"), Variant(uf.Sigla));
    dsICMS->ForceValue(QStringLiteral("UF_Nome"), Variant(uf.Nome));
}

void TFUF::AtualizarPaisRegiao()
{
    Field& pais = dsMestre->FieldByName(QStringLiteral("Pais_Id"));
    Field& regiao = dsMestre->FieldByName(QStringLiteral("Regiao_Id"));
    // Stays null when country or region is missing, and the query is then skipped. Suppose
    // PaisRegiao holds country 1 with region 3 as Id 7: that pair gives 7, and changing the
    // country to 2 gives null if no row joins 2 and 3.
    Variant id;
    if (!pais.IsNull() && !regiao.IsNull())
        id = KyScalar(*dsMestre->Connection(),
                      QStringLiteral("SELECT Id FROM PaisRegiao WHERE Pais_Id = :Pais_Id AND Regiao_Id = :Regiao_Id"),
                      {{"Pais_Id", pais.Value()}, {"Regiao_Id", regiao.Value()}});
    // Written even when null, so the id of an earlier pair cannot survive a change. The field is
    // read-only, hence ForceValue.
    dsMestre->ForceValue(QStringLiteral("PaisRegiao_Id"), id);
}

void TFUF::VerificarSalvar()
{
    // One test covers a missing country, a missing region and a pair that PaisRegiao does not
    // hold. The error goes to the region box, the message carrying the region's id.
    if (dsMestre->FieldByName(QStringLiteral("PaisRegiao_Id")).IsNull())
        RaiseControlErrorFmt(edtRegiao_Id, SMsgRegiaoUF,
                             {dsMestre->FieldByName(QStringLiteral("Regiao_Id")).AsInteger()});
    // Reads the text in the boxes, not the fields. The rate's DisplayFormat has no percent sign,
    // unlike those of the ICMS fields; one added there could end up in StrToFloat.
    const QString texto = edtAliquotaReducaoBaseCalculo->Text().trimmed();
    const bool semInformacao = edtInformacaoAdicionalReducaoBaseCalculo->Text().trimmed().isEmpty();
    // An empty box counts as zero and is not handed to StrToFloat, so a state without a reduction
    // passes with both boxes blank.
    const double aliquota = texto.isEmpty() ? 0.0 : StrToFloat(texto);
    // A rate of 12 with a blank text stops here. This comes before the range check, so 150 with a
    // blank text is reported as a missing text first.
    if (!texto.isEmpty() && aliquota != 0.0 && semInformacao)
        RaiseControlError(edtInformacaoAdicionalReducaoBaseCalculo, SMsgInformacaoUF);
    // The reverse case: a text with the rate blank or 0 is refused, and the error goes to the rate
    // box.
    if (aliquota == 0.0 && !semInformacao)
        RaiseControlError(edtAliquotaReducaoBaseCalculo, SMsgInformacaoUF);
    // Both ends are allowed: 100 with a text passes, while 100.5 or -1 with a text is refused.
    if (!texto.isEmpty() && (aliquota < 0.0 || aliquota > 100.0))
        RaiseControlError(edtAliquotaReducaoBaseCalculo,
                          QStringLiteral("Alíquota da redução inválida, valores possíveis entre ZERO e CEM."));
}

TFUF* ExibirUF()
{
    return ShowForm<TFUF>(nullptr);
}
