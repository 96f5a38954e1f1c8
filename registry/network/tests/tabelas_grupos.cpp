// Line and vehicle groups and the one-table registries offscreen on the real tables: a line of
// another company refused by code and not offered by the search, a line once per group (the row
// itself saved again), the same vehicle twice in a group, "Limpar" answered No and Yes, a group with
// members kept by the database, the five one-table registries as one table, and every opener
// registered by name.

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessageBox.h"
#include "uAbridores.h"
#include "uCadRegistroSimples.h"
#include "uGrupoLinha.h"
#include "uGrupoVeiculo.h"
#include "uGruposPlanos.h"

#include "tabelas_apoio.h"

namespace tabelasGrupos {

using namespace tabelas;

class Grupos : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        // Parent rows come first: Linha and Veiculo name their Pessoa, Seccionamento and
        // TipoVeiculo rows by the fixed Ids inserted above them. Keep that order when adding rows,
        // and keep the Ids, since the tests below compare against them.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9701, 'Juridica', 'VIACAO DO GRUPO LTDA', 'VIACAO DO GRUPO', 1),"
                           " (9702, 'Juridica', 'OUTRA VIACAO LTDA', 'OUTRA VIACAO', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9701, '09701'), (9702, '09702')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9701, '9701', 'ZZ ORIGEM'),"
                           " (9702, '9702', 'ZZ DESTINO'), (9703, '9703', 'ZZ OUTRA ORIGEM')"),
            QStringLiteral(
                "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
                " VALUES (9701, '97001', 9701, 9701, 9702, 'Rodoviário'),"
                " (9702, '97002', 9701, 9702, 9701, 'Rodoviário'),"
                " (9703, '97003', 9702, 9703, 9702, 'Rodoviário')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_PoderConcedente,"
                           " Descricao_Reduzida) VALUES (9701, 'Z7', 'ZZ CONVENCIONAL', 'ZZ CONVENCIONAL', 'ZZCONV')"),
            QStringLiteral(
                "INSERT INTO Veiculo (Id, Codigo, Placa, Situacao, Pessoa_Id_Empresa, TipoVeiculo_Id) VALUES"
                " (9701, 9701, 'GRP-1A01', 'Normal', 9701, 9701), (9702, 9702, 'GRP-1A02', 'Normal', 9702, 9701)"),
        });
    }

    // A new line group of the first company, saved by leaving its first page for its lines.
    static TFGrupoLinha* NovoGrupoLinha(const char* descricao)
    {
        TFGrupoLinha* form = ExibirGrupoLinha();
        form->dsMestre->Append();
        form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QLatin1String(descricao));
        // The company code is typed without its leading zero; the field reads back as 09701, which
        // the first test checks.
        form->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("9701"));
        // Changing the page is what posts the group. No Post is called here, yet the dataset must
        // be back in dsBrowse afterwards, and the item dataset must be open because IncluirLinha
        // appends to it.
        form->Assistente->setActivePage(form->pagItem);
        // These are EXPECT and not ASSERT because the helper returns a value, and a fatal
        // googletest assertion compiles only in a function returning void.
        EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(form->dsItem->Active());
        return form;
    }

    // Adds one line to the group by its code and returns the refusal's text, or std::nullopt once
    // the row is posted.
    static std::optional<QString> IncluirLinha(TFGrupoLinha* form, const char* codigo)
    {
        form->dsItem->Append();
        // Typing the code and posting the row share one Erro call, so a refusal at either step
        // reaches the caller in the same form.
        auto erro = Erro([&] {
            form->dsItem->FieldByName(QStringLiteral("Linha_Codigo")).setText(QLatin1String(codigo));
            form->dsItem->Post();
        });
        // A refused row would otherwise stay pending in the dataset; cancelling it lets the next
        // call start from a clean Append.
        if (erro)
            form->dsItem->Cancel();
        return erro;
    }

    // Counts the rows in the table itself, so a row still being edited in the form does not count.
    static int Linhas(int grupo)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoLinhaItem WHERE GrupoLinha_Id = :G"), {{"G", grupo}});
    }
};

TEST_F(Grupos, LinhaDeOutraEmpresaRecusadaPeloCodigoENaoOferecidaNaBusca)
{
    TFGrupoLinha* form = NovoGrupoLinha("ZZ GRUPO");
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).AsString(), QStringLiteral("09701"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Empresa_NomeUsual")).AsString(),
              QStringLiteral("VIACAO DO GRUPO"));
    // The Id can be read here because NovoGrupoLinha has already saved the group by leaving its
    // first page.
    const int grupo = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    // The query selects a value, not a count: Contar hands back the Pessoa_Id that the typed
    // company code was resolved to.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Pessoa_Id FROM GrupoLinha WHERE Id = :G"), {{"G", grupo}}), 9701);

    // Three outcomes in turn: 97003 exists but belongs to company 9702, 97999 does not exist, and
    // 97001 is accepted. The first message quotes the completed company code, not the four digits
    // typed.
    EXPECT_EQ(IncluirLinha(form, "97003"),
              QStringLiteral("Operação não permitida!\rEsta linha não pertence a empresa 09701"));
    EXPECT_EQ(IncluirLinha(form, "97999"), QStringLiteral("Linha não cadastrada ou indisponível: 97999"));
    EXPECT_EQ(IncluirLinha(form, "97001"), std::nullopt);
    // The description is made of the names of the line's two sections, here 9701 and 9702.
    EXPECT_EQ(form->dsItem->FieldByName(QStringLiteral("Linha_Descricao")).AsString(),
              QStringLiteral("ZZ ORIGEM x ZZ DESTINO"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Linha_Id FROM GrupoLinhaItem WHERE GrupoLinha_Id = :G"), {{"G", grupo}}),
              9701);

    // The search lists the company's lines only: the other company's line is not there to pick.
    kyforms::AjustesBuscaTemporarios ajustes;
    form->dsItem->Append();
    // The button handler is called directly, so the column it is to act on has to be selected
    // first.
    form->grdItem->setSelectedIndex(form->grdItem->FindColumn(QStringLiteral("Linha_Codigo"))->Index());
    kyforms::EscolherNaBusca(QStringLiteral("ZZ OUTRA"));
    form->grdItemEditButtonClick();
    EXPECT_TRUE(form->dsItem->FieldByName(QStringLiteral("Linha_Id")).IsNull());
    // Both 97001 and 97002 touch the section "ZZ DESTINO"; the expected pick is 97002, and 97001
    // is already in the group. The row appended before the failed pick is still open and takes
    // this one.
    kyforms::EscolherNaBusca(QStringLiteral("ZZ DESTINO"));
    form->grdItemEditButtonClick();
    EXPECT_EQ(form->dsItem->FieldByName(QStringLiteral("Linha_Id")).AsInteger(), 9702);
    EXPECT_EQ(form->dsItem->FieldByName(QStringLiteral("Linha_Codigo")).AsString(), QStringLiteral("97002"));
    form->dsItem->Post();
    EXPECT_EQ(Linhas(grupo), 2);
}

// The rule is scoped to one group, and on an edit it must leave the edited row itself out of the
// comparison. The test covers both sides: new rows first, then edits of saved rows.
TEST_F(Grupos, LinhaUmaVezPorGrupoEARegraNaoContaAPropriaLinha)
{
    TFGrupoLinha* outro = NovoGrupoLinha("ZZ OUTRO GRUPO");
    ASSERT_EQ(IncluirLinha(outro, "97001"), std::nullopt);
    // The other group is saved and its form closed before the second form opens, so its line is
    // met as a stored row.
    outro->Close();
    Processar();

    TFGrupoLinha* form = NovoGrupoLinha("ZZ GRUPO");
    const int grupo = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(IncluirLinha(form, "97001"), std::nullopt) << "the same line in another group is allowed";
    EXPECT_EQ(IncluirLinha(form, "97002"), std::nullopt);
    EXPECT_EQ(IncluirLinha(form, "97001"), QStringLiteral("Registro duplicado.")) << "a new row of a listed line";

    TKyZDataSet* item = form->dsItem;
    // One edit of a saved row: the line it holds, the code typed over it and whether Post should
    // take it.
    struct Caso {
        const char* linhaDoRegistro;
        const char* digitada;
        bool aceita;
    };
    // The first two cases retype the row's own code; a check that merely looked for the line in
    // the group would find the row itself and refuse it. The third turns 97002 into 97001, which
    // the other row already holds.
    for (const Caso c : {Caso{"97001", "97001", true}, Caso{"97002", "97002", true}, Caso{"97002", "97001", false}}) {
        SCOPED_TRACE(std::string(c.linhaDoRegistro) + " -> " + c.digitada);
        ASSERT_TRUE(item->Locate(QStringLiteral("Linha_Codigo"), Variant(QLatin1String(c.linhaDoRegistro))));
        item->Edit();
        item->FieldByName(QStringLiteral("Linha_Codigo")).setText(QLatin1String(c.digitada));
        // Only Post is wrapped, so the duplicate must be refused there and not while the code is
        // being typed.
        const auto erro = Erro([&] { item->Post(); });
        if (c.aceita) {
            EXPECT_EQ(erro, std::nullopt);
        } else {
            EXPECT_EQ(erro, QStringLiteral("Registro duplicado."));
            EXPECT_EQ(item->State(), TDataSetState::dsEdit) << "the refused row stays as the user left it";
            // Cancelling gives the row its 97002 back, which the final query relies on.
            item->Cancel();
        }
    }
    // Joining the Ids in order checks two things at once: no third row was written and neither row
    // changed its line.
    EXPECT_EQ(Texto(QStringLiteral(
                        "SELECT GROUP_CONCAT(Linha_Id ORDER BY Linha_Id) FROM GrupoLinhaItem WHERE GrupoLinha_Id = :G"),
                    {{"G", grupo}}),
              QStringLiteral("9701,9702"));
}

// "Limpar" runs twice around an attempt to delete the group: No keeps the lines, so the delete is
// refused, and Yes removes them, so the same delete goes through.
TEST_F(Grupos, LimparRespondidoNaoNadaExcluiEOGrupoComLinhasFica)
{
    TFGrupoLinha* form = NovoGrupoLinha("ZZ GRUPO");
    const int grupo = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    ASSERT_EQ(IncluirLinha(form, "97001"), std::nullopt);
    ASSERT_EQ(IncluirLinha(form, "97002"), std::nullopt);

    // The object supplies the answers to message boxes and records their texts, so it has to exist
    // before the click that opens one.
    Mensagens caixas;
    caixas.respostas = {mrNo};
    form->navItemLimparClick();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja excluir todos registros?")});
    // The table and the form's dataset are both checked, since rows could vanish from one and stay
    // in the other.
    EXPECT_EQ(Linhas(grupo), 2);
    EXPECT_EQ(form->dsItem->RecordCount(), 2);

    // The database keeps a group that still lists lines.
    form->Assistente->setActivePage(form->pagMestre);
    // Any error will do here: the wording is not compared, only that the delete fails and that the
    // group stays in both the table and the dataset.
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }).has_value());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoLinha WHERE Id = :G"), {{"G", grupo}}), 1);
    EXPECT_EQ(form->dsMestre->RecordCount(), 1);

    form->Assistente->setActivePage(form->pagItem);
    caixas.respostas = {mrYes};
    form->navItemLimparClick();
    EXPECT_EQ(Linhas(grupo), 0);
    EXPECT_TRUE(form->dsItem->IsEmpty());
    form->Assistente->setActivePage(form->pagMestre);
    // This delete is not wrapped in Erro, so an exception would fail the test: with its lines gone
    // the group must be deletable.
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoLinha WHERE Id = :G"), {{"G", grupo}}), 0);
}

// Unlike a line group, a vehicle group has no company of its own: it takes vehicles of both
// companies and the same vehicle more than once.
TEST_F(Grupos, GrupoDeVeiculosListaTodosEAceitaOMesmoVeiculoDuasVezes)
{
    // One group exists before the form opens, so the record count comparison cannot pass as 0
    // against 0.
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO GrupoVeiculo (Descricao) VALUES ('ZZ EXISTENTE')")});
    rede::TGrupoVeiculo* form = ExibirGrupoVeiculo();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Grupos de veículos"));
    EXPECT_EQ(form->dsMestre->RecordCount(), Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoVeiculo")));
    EXPECT_FALSE(form->navMestreLocalizar->isVisibleTo(form));
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ FROTA"));
    form->Assistente->setActivePage(form->pagItem);
    const int grupo = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    ASSERT_GT(grupo, 0);
    // The search starts at the item page, so it finds the read-only copy shown there and not an
    // editor on another page.
    auto* descricao = form->pagItem->findChild<TKyDBEdit*>(QStringLiteral("edtDescricao"));
    ASSERT_NE(descricao, nullptr);
    EXPECT_EQ(descricao->Text(), QStringLiteral("ZZ FROTA"));
    EXPECT_TRUE(descricao->ReadOnly());

    TKyZDataSet* item = form->dsItem;
    item->Append();
    EXPECT_EQ(Erro([&] { item->FieldByName(QStringLiteral("Veiculo_Codigo")).setText(QStringLiteral("9799")); }),
              QStringLiteral("Veículo não cadastrado ou indisponível: 9799"));
    // The refused code 9799 leaves its row still open, and the first turn reuses it; only the
    // second turn appends. Both turns must fill the plate and type fields from the code and post
    // without a message.
    for (int vez = 0; vez < 2; ++vez) {
        if (vez)
            item->Append();
        item->FieldByName(QStringLiteral("Veiculo_Codigo")).setText(QStringLiteral("9701"));
        EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_Placa")).AsString(), QStringLiteral("GRP-1A01"));
        EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_DescricaoReduzida")).AsString(), QStringLiteral("ZZCONV"));
        EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_CategoriaZVD")).AsString(), QStringLiteral("Z7"));
        EXPECT_EQ(Erro([&] { item->Post(); }), std::nullopt) << "time " << vez + 1;
    }
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoVeiculoItem WHERE GrupoVeiculo_Id = :G AND Veiculo_Id = 9701"),
               {{"G", grupo}}),
        2);

    // The search's pick brings the vehicle's company as well.
    kyforms::AjustesBuscaTemporarios ajustes;
    item->Append();
    form->grdItem->setSelectedIndex(form->grdItem->FindColumn(QStringLiteral("Veiculo_Codigo"))->Index());
    // Vehicle 9702 belongs to the second company, so the company fields show that they come from
    // the picked vehicle.
    kyforms::EscolherNaBusca(QStringLiteral("9702"));
    form->grdItemEditButtonClick();
    EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_Id")).AsInteger(), 9702);
    EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_EmpresaCodigo")).AsString(), QStringLiteral("09702"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("Veiculo_EmpresaNomeUsual")).AsString(), QStringLiteral("OUTRA VIACAO"));
    item->Post();
    // Refreshing first makes the count reflect stored rows: vehicle 9701 twice and 9702 once.
    item->Refresh();
    EXPECT_EQ(item->RecordCount(), 3);

    Mensagens caixas;
    caixas.respostas = {mrNo};
    form->navItemLimparClick();
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoVeiculoItem WHERE GrupoVeiculo_Id = :G"), {{"G", grupo}}), 3);
}

// The one-table registries: each its class, title and subtitle, all rows, a new row written and an
// empty text refused as required.
TEST_F(Grupos, RegistrosDeUmaTabelaAbremGravamERecusamOTextoVazio)
{
    // The loop below would pass on an empty list, so the number of registries is fixed first.
    ASSERT_EQ(RegistrosSimples().size(), 5u);
    for (const TRegistroSimples& r : RegistrosSimples()) {
        SCOPED_TRACE(r.Classe);
        const QString tabela = QString::fromLatin1(r.Tabela);
        TFCadRegistroSimples* form = r.Exibir();
        // Each registry must be a class of its own with its own meta-object; a shared base class
        // would report the same name for all five.
        EXPECT_EQ(QLatin1String(form->metaObject()->className()), QLatin1String(r.Classe));
        EXPECT_EQ(r.Exibir(), form) << "one window per class";
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(r.Titulo));
        EXPECT_EQ(form->pagMestre->title(), QString::fromUtf8(r.Titulo));
        EXPECT_EQ(form->pagMestre->subtitle(), QString::fromUtf8(r.SubTitulo));
        EXPECT_EQ(form->Grid->ExOptions().contains(dgZebraColor), r.Listrado);
        EXPECT_FALSE(form->navMestreLocalizar->isVisibleTo(form));
        EXPECT_EQ(form->dsMestre->RecordCount(), Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)));

        // The labels are listed in the order in which the form asks for them, code before
        // description.
        const QStringList exigidos = r.ComCodigo ? QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}
                                                 : QStringList{QStringLiteral("Descrição")};
        // A registry without a code column shows its Id instead; one with a code hides it.
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).Visible(), !r.ComCodigo);
        form->dsMestre->Append();
        // Each turn posts too early, checks which field is asked for and then fills just that one.
        // With a code the sequence is: refused for "Código", refused for "Descrição", then
        // accepted by the Post after the loop. The row stays open between the refusals.
        for (const QString& rotulo : exigidos) {
            EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), MsgCampo(ResText::FieldRequired, rotulo));
            form->dsMestre
                ->FieldByName(rotulo == QStringLiteral("Código") ? QStringLiteral("Codigo")
                                                                 : QStringLiteral("Descricao"))
                .setText(QStringLiteral("ZZ 1"));
        }
        form->dsMestre->Post();
        EXPECT_GT(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Descricao = 'ZZ 1'").arg(tabela)), 1);
    }
}

// What the main menu's items and the searches' register buttons run.
TEST_F(Grupos, OsAbridoresRegistradosAbremSuasTelas)
{
    // Registration has to come before the openers are looked up by name.
    RegistrarGruposPlanos();
    std::vector<std::pair<QString, QString>> esperados = {
        {QStringLiteral("ExibirGrupoLinha"), QStringLiteral("Grupos de linhas")},
        {QStringLiteral("ExibirGrupoVeiculo"), QStringLiteral("Grupos de veículos")},
        {QStringLiteral("ExibirCadPlanoPagto"), QStringLiteral("Planos de pagamentos")},
        {QStringLiteral("ExibirCadFeriado"), QStringLiteral("Feriados")}};
    // The one-table registries supply their own opener and title, so a new entry in that list is
    // covered here without another line.
    for (const TRegistroSimples& r : RegistrosSimples())
        esperados.emplace_back(QString::fromLatin1(r.Abridor), QString::fromUtf8(r.Titulo));
    AbridoresAbremSuasTelas(esperados);
}

} // namespace tabelasGrupos
