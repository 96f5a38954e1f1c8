/*
 * Shows a person's residential, commercial and billing addresses from the old address tables,
 * read-only, in three tabs. One query returns all three kinds in a single row, and each tab reads
 * the columns that carry its prefix. ExibirConsEnderecoAntigo shows the form and loads a person,
 * while SelecionarPaginaEnderecoAntigo only switches the tab of a form that already exists.
 * Closing the form closes the query, and the next load opens it again.
 */
#include "uConsEnderecoAntigo.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyQuery.h"
#include "uLayoutPagina.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace {

// One row for the person with each kind of address side by side, under its column prefix; every
// join is a left join, so a kind the person lacks comes back null.
QString sqlEnderecoAntigo()
{
    QString colunas;
    QString juncoes;
    // The prefixes must match those given to KY_ABA_ENDERECO, since they form the field names. The
    // second value is compared with Endereco.Tipo, so it is written "Cobranca" although the tab
    // caption has a cedilla.
    for (const auto& [prefixo, tipo] : {std::pair{"Res", "Residencial"}, {"Com", "Comercial"}, {"Cob", "Cobranca"}}) {
        const QString p = QString::fromLatin1(prefixo);
        // Each piece starts with a comma because it follows Pessoa.Id. With "Res" the first column
        // becomes "CidRes.Nome AS Res_Cidade".
        colunas += QStringLiteral(",\n       Cid%1.Nome AS %1_Cidade, UF%1.Sigla AS %1_UF, Log%1.Nome AS %1_Logradouro,"
                                  " Bai%1.Nome AS %1_Bairro, %1.Numero AS %1_Numero, %1.Complemento AS %1_Complemento,"
                                  " %1.CEP AS %1_CEP, %1.Tipo AS %1_Tipo")
                       .arg(p);
        // The kind is tested in the ON clause; in a WHERE it would drop the whole row when one
        // kind is absent. Two addresses of the same kind would multiply the rows. The state is
        // reached through the city, so that join must come after Cidade.
        juncoes += QStringLiteral("\n  LEFT JOIN Endereco AS %1 ON %1.Pessoa_ID = Pessoa.Id AND %1.Tipo = '%2'"
                                  "\n  LEFT JOIN Cidade AS Cid%1 ON Cid%1.Id = %1.Cidade_Id"
                                  "\n  LEFT JOIN UF AS UF%1 ON UF%1.Id = Cid%1.UF_Id"
                                  "\n  LEFT JOIN Logradouro AS Log%1 ON Log%1.Id = %1.Logradouro_Id"
                                  "\n  LEFT JOIN Bairro AS Bai%1 ON Bai%1.Id = %1.Bairro_Id")
                       .arg(p, QString::fromLatin1(tipo));
    }
    // The derived table turns the parameter into a one-row Pessoa, so a row comes back even for a
    // person with no address at all.
    return QStringLiteral("SELECT Pessoa.Id AS Pessoa_Id") + colunas
           + QStringLiteral("\n  FROM (SELECT :Pessoa_Id AS Id) AS Pessoa") + juncoes;
}

// clang-format off
#define KY_ABA_ENDERECO(Nome, Texto, P) \
    {.Kind = ckTab, .Name = Nome, .Caption = Texto, .Rows = { \
        {.Kind = ckEdit, .Name = "edt" P "_CEP", .Field = P "_CEP", .Caption = "CEP", .Width = 10, .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_Cidade", .Field = P "_Cidade", .Caption = "Cidade", .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_UF", .Field = P "_UF", .Caption = "UF", .Width = 4, .Beside = true, \
         .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_Bairro", .Field = P "_Bairro", .Caption = "Bairro", .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_Logradouro", .Field = P "_Logradouro", .Caption = "Logradouro", \
         .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_Numero", .Field = P "_Numero", .Caption = "Número", .Width = 10, \
         .ReadOnly = true}, \
        {.Kind = ckEdit, .Name = "edt" P "_Complemento", .Field = P "_Complemento", .Caption = "Complemento", \
         .Beside = true, .ReadOnly = true}, \
    }}
// clang-format on

} // namespace

// The query and its data source must exist before MontarPagina, which binds the controls to
// dtsEndereco. The layout also fills tabEnderecos, used later to switch tabs.
TFConsEnderecoAntigo::TFConsEnderecoAntigo(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FConsEnderecoAntigo"));
    setWindowTitle(QStringLiteral("Consuta endereço antigo"));
    qryEndereco = KyReadQuery(DM->Connection, sqlEnderecoAntigo());
    qryEndereco->setObjectName(QStringLiteral("qryEndereco"));
    dtsEndereco = new TKyDataSource(qryEndereco.get(), this);
    dtsEndereco->setObjectName(QStringLiteral("dtsEndereco"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Consulta endereço antigo",
        .Subtitle = "Mostra os dados do antigo cadastro de endereços.", .Source = dtsEndereco,
        .Rows = {{.Kind = ckTabs, .Name = "tabEnderecos", .Rows = {
            KY_ABA_ENDERECO("tabResidencial", "Residencial", "Res"),
            KY_ABA_ENDERECO("tabComercial", "Comercial", "Com"),
            KY_ABA_ENDERECO("tabCobranca", "Cobrança", "Cob"),
        }, .Into = &tabEnderecos}}});
    // clang-format on
}

#undef KY_ABA_ENDERECO

// Members are destroyed before the base class deletes child objects, so leaving dtsEndereco to its
// parent would let it outlive qryEndereco. Deleting it here also detaches it from the parent, so
// it is not deleted twice.
TFConsEnderecoAntigo::~TFConsEnderecoAntigo()
{
    // The controls go before the query they show.
    delete dtsEndereco;
}

// Closing first lets the same query be reused for another person, with the new id bound before it
// is reopened.
void TFConsEnderecoAntigo::ExibirEnderecos(int Pessoa_Id)
{
    qryEndereco->Close();
    qryEndereco->setSQL(sqlEnderecoAntigo());
    qryEndereco->bind({{"Pessoa_Id", Pessoa_Id}});
    qryEndereco->Open();
}

void TFConsEnderecoAntigo::FormClose(TCloseAction& Action)
{
    TFBaseAss::FormClose(Action);
    qryEndereco->Close();
}

// Places the form in the bottom right corner the first time it is shown; later shows keep the
// position the user gave it. The base call comes first because the window frame counts in
// frameGeometry only once the window has been shown.
void TFConsEnderecoAntigo::setVisible(bool visible)
{
    TFBaseAss::setVisible(visible);
    if (!visible || FColocado)
        return;
    FColocado = true;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. In a 1920 by 1040 area
    // at the origin, a 400 by 300 window goes to 1919 - 400 + 1 = 1520 and 1039 - 300 + 1 = 740.
    move(area.right() - frameGeometry().width() + 1, area.bottom() - frameGeometry().height() + 1);
}

TFConsEnderecoAntigo* ExibirConsEnderecoAntigo(int Pessoa_Id)
{
    TFConsEnderecoAntigo* form = ShowForm<TFConsEnderecoAntigo>(nullptr);
    form->ExibirEnderecos(Pessoa_Id);
    return form;
}

// Does nothing when the form does not exist. Pagina counts from 0 in layout order: 0 residential,
// 1 commercial, 2 billing.
void SelecionarPaginaEnderecoAntigo(int Pagina)
{
    if (TFConsEnderecoAntigo* form = FindForm<TFConsEnderecoAntigo>())
        form->tabEnderecos->setCurrentIndex(Pagina);
}
