// The system log and the personal-data access-log report over real rows: the period rules of each
// screen, the text taken literally, the user's section and administrative section, rows of users,
// persons and sections that no longer exist, a section on two poles, the agency list by code,
// state and group, and the export of the result.

#include "FerramentasComum.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyZQuery.h"
#include "LogsSistema.h"
#include "SeccionamentosFiltro.h"
#include "uConsLogSistema.h"
#include "uRelLogSistemaLGPD.h"

#include "ferramentas_apoio.h"

#include <QFileDialog>
#include <QMenu>

namespace logsTestes {

using namespace ferramentas;

// Finds the generated id of a section by its code. Contar serves here to read a single number, not
// to count.
int idSecao(const char* codigo)
{
    return Contar(QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = '%1'").arg(QString::fromLatin1(codigo)));
}

// All tests share one small network and two logs, rebuilt for each test. Some log rows point to
// users, persons or sections that have no record, so that every search shows what it does with
// them.
class Logs : public ::testing::Test {
protected:
    // State ZQ holds the sections 9801 (administrative), 9802 (administered by 9801) and 9803;
    // state ZW holds 9804. Poles 9811 and 9812 both belong to CEEM 9810: 9802 is on both, 9803 on
    // the first only, 9804 on neither. Group 9820 has 9803 and 9804.
    static void Rede()
    {
        Dm();
        // The order matters: most statements look up the ids of earlier rows with a SELECT, and
        // one that finds no row inserts nothing and raises no error. Section 9802, for instance,
        // would be missing if 9801 were not there yet.
        sql({
            QStringLiteral("INSERT INTO Pais (Nome, Sigla) VALUES ('ZZLANDIA', 'ZL')"),
            QStringLiteral(
                "INSERT INTO UF (Sigla, Nome, Pais_Id) SELECT 'ZQ', 'ZZ QUEBEC', Id FROM Pais WHERE Sigla = 'ZL'"),
            QStringLiteral(
                "INSERT INTO UF (Sigla, Nome, Pais_Id) SELECT 'ZW', 'ZZ WYOMING', Id FROM Pais WHERE Sigla = 'ZL'"),
            QStringLiteral("INSERT INTO Localidade (Nome, UF_Id) SELECT 'ZZ VILA', Id FROM UF WHERE Sigla = 'ZQ'"),
            QStringLiteral("INSERT INTO Localidade (Nome, UF_Id) SELECT 'ZZ CAMPO', Id FROM UF WHERE Sigla = 'ZW'"),
            QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id, Administrativo) SELECT '9801', 'ZZ "
                           "ADM', Id, 1 "
                           "FROM Localidade WHERE Nome = 'ZZ VILA'"),
            QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id, Seccionamento_Id_Administracao) "
                           "SELECT '9802', 'ZZ CENTRO', l.Id, s.Id FROM Localidade l, Seccionamento s "
                           "WHERE l.Nome = 'ZZ VILA' AND s.Codigo = '9801'"),
            QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id) SELECT '9803', 'ZZ BAIRRO', Id "
                           "FROM Localidade WHERE Nome = 'ZZ VILA'"),
            QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id) SELECT '9804', 'ZZ RURAL', Id "
                           "FROM Localidade WHERE Nome = 'ZZ CAMPO'"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (9810, 77, 'CEEM TESTE')"),
            QStringLiteral(
                "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (9811, 'POLO A', 9810), (9812, 'POLO B', 9810)"),
            QStringLiteral(
                "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) SELECT 9811, Id FROM Seccionamento "
                "WHERE Codigo IN ('9802', '9803')"),
            QStringLiteral(
                "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) SELECT 9812, Id FROM Seccionamento "
                "WHERE Codigo = '9802'"),
            QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (9820, 'ZZ GRUPO')"),
            QStringLiteral(
                "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) SELECT 9820, Id "
                "FROM Seccionamento WHERE Codigo IN ('9803', '9804')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Nome) VALUES (9830, 'ZZ PESSOA VISTA')"),
        });
    }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        Rede();
        // User 911 is then placed in section 9802, and through it under 9801; user 912 goes to
        // 9804, which has no administrative section. User 999 of the log rows is never created.
        Usuario(911, QStringLiteral("Logado Centro"));
        Usuario(912, QStringLiteral("Logado Rural"));
        // The rows L1 to L4 get their section id by joining on the code. L5 needs its own INSERT,
        // because the join would drop it: no section has the id 987654. L2 lies on the last second
        // of May and L3 on the first of June, to test the edge of a period. The "\r" inside the
        // text 'Desconto de 50%_' is a real line break in the stored value.
        sql({QStringLiteral(
                 "UPDATE Usuarios SET Seccionamento_Id = (SELECT Id FROM Seccionamento WHERE Codigo = '9802') "
                 "WHERE IdUser = 911"),
             QStringLiteral(
                 "UPDATE Usuarios SET Seccionamento_Id = (SELECT Id FROM Seccionamento WHERE Codigo = '9804') "
                 "WHERE IdUser = 912"),

             QStringLiteral(
                 "INSERT INTO LogSistema (Usuario_Id, DataOperacao, HoraOperacao, Sistema, Operacao, Texto) VALUES "
                 "(911, '2024-05-01', '08:00:00', 'Tramela', 'Login', 'Entrou no sistema'),"
                 "(912, '2024-05-10', '09:00:00', 'Tramela', 'Troca', 'Desconto de 50%_ aplicado\rsegunda linha'),"
                 "(911, '2024-06-01', '10:00:00', 'PDV', 'Login', 'Desconto de 50 por cento'),"
                 "(999, '2024-05-02', '11:00:00', 'Tramela', 'Login', 'usuário excluído')"),
             QStringLiteral(
                 "INSERT INTO LogSistemaLGPD (Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto, "
                 "DataHoraRegistro) SELECT v.P, v.U, s.Id, v.Sis, v.Op, v.T, v.D FROM (SELECT 9830 AS P, 911 AS U, "
                 "'9802' AS C, 'Tramela ZoriDiruvi' AS Sis, 'LGPD - Visualizou o cadastro' AS Op, 'L1' AS T, "
                 "'2024-05-01 10:00:00' AS D UNION ALL SELECT 999999, 911, '9803', 'E-commerce', 'LGPD - Login', "
                 "'L2', '2024-05-31 23:59:59' UNION ALL SELECT 9830, 912, '9804', 'Tramela ZoriDiruvi', "
                 "'LGPD - Login', 'L3', '2024-06-01 00:00:00' UNION ALL SELECT 9830, 999, '9802', "
                 "'Tramela ZoriDiruvi', 'LGPD - Login', 'L4', '2024-05-05 10:00:00') AS v "
                 "JOIN Seccionamento s ON s.Codigo = v.C"),
             QStringLiteral(
                 "INSERT INTO LogSistemaLGPD (Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto, "
                 "DataHoraRegistro) VALUES (9830, 911, 987654, 'Tramela ZoriDiruvi', 'LGPD - Login', 'L5', "
                 "'2024-05-06 10:00:00')")});
    }
    void TearDown() override { LiberarForms(); }
};

// The two screens judge the same pair of dates differently. A final date alone is enough for the
// system log but insufficient for the access-log report; an initial date alone is refused by both.
TEST_F(Logs, RegrasDosPeriodos)
{
    // The default-constructed zero stands for a date field left empty.
    const TDateTime a = Dia(2024, 5, 1), b = Dia(2024, 5, 31), zero;
    struct Caso {
        TDateTime inicial, final;
        bool logSistema;
        TPeriodoLogLGPD lgpd;
    };
    // Equal dates make a valid period of one day, and reversed dates are refused by both checks.
    // With both dates empty the report answers Insuficiente, not Invalido.
    for (const Caso& c :
         {Caso{a, b, true, TPeriodoLogLGPD::Valido}, Caso{a, a, true, TPeriodoLogLGPD::Valido},
          Caso{b, a, false, TPeriodoLogLGPD::Invalido}, Caso{zero, b, true, TPeriodoLogLGPD::Insuficiente},
          Caso{a, zero, false, TPeriodoLogLGPD::Invalido}, Caso{zero, zero, false, TPeriodoLogLGPD::Insuficiente}}) {
        EXPECT_EQ(PeriodoLogSistemaValido(c.inicial, c.final), c.logSistema)
            << c.inicial.value() << " " << c.final.value();
        EXPECT_EQ(VerificarPeriodoLogLGPD(c.inicial, c.final), c.lgpd) << c.inicial.value() << " " << c.final.value();
    }
}

TEST_F(Logs, LogDoSistemaPorTextoSecaoESecaoAdministrativa)
{
    struct Caso {
        const char* nome;
        TFiltroLogSistema filtro;
        QStringList operacoes;
    };
    // Nearly every case sets this late final date, because the search needs one; it lies after all
    // the rows and so leaves none out.
    const TDateTime fim = Dia(2024, 12, 31);
    // The row of user 999 appears in no result: with only the final date, three of the four rows
    // come back. "50_p" would match "50 por cento" if "_" were a wildcard, so its empty result
    // proves that the text is taken literally. Section 9801 finds the two rows of user 911, whose
    // section 9802 it administers, while 9804 administers none.
    const Caso casos[] = {
        {"só a data final: tudo até ela", {.DataFinal = fim}, {"Login", "Troca", "Login"}},
        {"período", {.DataInicial = Dia(2024, 5, 5), .DataFinal = Dia(2024, 5, 31)}, {"Troca"}},
        {"palavra em qualquer lugar", {.TextoContendo = QStringLiteral("sistema"), .DataFinal = fim}, {"Login"}},
        // "%" and "_" are the text's own characters, not wildcards.
        {"texto literal", {.TextoContendo = QStringLiteral("50%_"), .DataFinal = fim}, {"Troca"}},
        {"curinga que não casa", {.TextoContendo = QStringLiteral("50_p"), .DataFinal = fim}, {}},
        {"sistema e operação",
         {.Sistema = QStringLiteral("Tramela"), .Operacao = QStringLiteral("Login"), .DataFinal = fim},
         {"Login"}},
        // The section of the user's record, whatever section the event was logged in.
        {"seccionamento do usuário",
         {.Seccionamento_Codigo = QStringLiteral("9802"), .DataFinal = fim},
         {"Login", "Login"}},
        {"seccionamento administrativo",
         {.SeccionamentoAdm_Codigo = QStringLiteral("9801"), .DataFinal = fim},
         {"Login", "Login"}},
        {"administrativo de outro", {.SeccionamentoAdm_Codigo = QStringLiteral("9804"), .DataFinal = fim}, {}},
    };
    for (const Caso& c : casos) {
        auto q = BuscarLogSistema(Dm().Connection, c.filtro);
        QStringList ops = Coluna(*q, "Operacao");
        QStringList esperado = c.operacoes;
        // Both lists are sorted because these cases check which rows are found, not their order.
        ops.sort();
        esperado.sort();
        EXPECT_EQ(ops, esperado) << c.nome;
    }
}

TEST_F(Logs, TelaDoLogDoSistema)
{
    Mensagens caixas;
    TFConsLogSistema* form = ExibirConsLogSistema();
    QStringList sistemas = form->cbxSistema->Items();
    // An ASSERT, since taking the first entry of an empty list is not allowed.
    ASSERT_FALSE(sistemas.isEmpty());
    EXPECT_EQ(sistemas.takeFirst(), QString()) << "a blank entry first";
    sistemas.sort();
    // Each system is offered once, although Tramela stands in three of the log rows.
    EXPECT_EQ(sistemas, (QStringList{"PDV", "Tramela"}));
    DataSet& p = *form->cdsParametros;
    // It opens on today, a period its check accepts; an initial date alone is refused.
    EXPECT_EQ(DataDoCampo(p.FieldByName("DataInicial")), TDateTime::today());
    EXPECT_EQ(DataDoCampo(p.FieldByName("DataFinal")), TDateTime::today());
    // The final date is removed and only an initial one is left, the combination that the period
    // check turns down.
    p.FieldByName("DataFinal").Clear();
    p.FieldByName("DataInicial").setAsDateTime(Dia(2024, 5, 1));
    auto e = Erro([&] { form->Assistente->setActivePage(form->pagResultado); });
    EXPECT_EQ(e, QStringLiteral("Período inválido."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);

    p.Edit();
    e = Erro([&] { p.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("77")); });
    // The typed 77 is filled up with zeros to the four digits of a code before the lookup, and the
    // message shows the filled form.
    EXPECT_EQ(e, QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"));
    // Only an administrative section is one.
    e = Erro([&] { p.FieldByName("SeccionamentoAdm_Codigo").setText(QStringLiteral("9802")); });
    // Section 9802 exists but is not marked as administrative, so this field refuses it with the
    // message for an unknown code.
    EXPECT_EQ(e, QStringLiteral("Seccionamento não cadastrado ou indisponível: 9802"));
    p.FieldByName("SeccionamentoAdm_Codigo").setText(QStringLiteral("9801"));
    EXPECT_EQ(p.FieldByName("SeccionamentoAdm_Nome").AsString(), QStringLiteral("ZZ ADM"));

    // Now only the final date remains, which this screen accepts as "everything up to that day".
    p.FieldByName("DataInicial").Clear();
    p.FieldByName("DataFinal").setAsDateTime(Dia(2024, 5, 31));
    form->Assistente->setActivePage(form->pagResultado);
    TKyZReadOnlyQuery& r = *form->qryResultado();
    // User 911 is the only one under 9801 and has two rows, but the one of 2024-06-01 lies after
    // the final date.
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("Nome").AsString(), QStringLiteral("Logado Centro"));
    EXPECT_EQ(r.FieldByName("SeccionamentoAdm_Nome").DisplayLabel(), QStringLiteral("Seccionamento adm."));

    // The grid's text on one line, the memo's on its lines.
    form->Assistente->setActivePage(form->pagMestre);
    p.Edit();
    // The administrative section is emptied again, as the row searched for next belongs to user
    // 912, who has none and would be filtered out.
    p.FieldByName("SeccionamentoAdm_Codigo").setText(QString());
    p.FieldByName("Texto").setAsString(QStringLiteral("segunda"));
    form->Assistente->setActivePage(form->pagResultado);
    Field& texto = form->qryResultado()->FieldByName("Texto");
    // The stored line break becomes a blank in the grid, where a row has a single line; the memo
    // turns the same break into a new line.
    EXPECT_EQ(texto.DisplayText(), QStringLiteral("Desconto de 50%_ aplicado segunda linha"));
    EXPECT_EQ(form->findChild<TKyDBMemo*>(QStringLiteral("mmoTexto"))->Text(),
              QStringLiteral("Desconto de 50%_ aplicado\nsegunda linha"));
}

// Follows five access-log rows through the report: the period's edges, the filters by section,
// person and system, and the copy of the result with captions and cut texts.
TEST_F(Logs, RelatorioLGPDDoPeriodoComCEEMPorPolo)
{
    const TFiltroLogLGPD maio{.DataInicial = Dia(2024, 5, 1), .DataFinal = Dia(2024, 5, 31)};
    auto q = BuscarLogLGPD(Dm().Connection, maio);
    // The section on two poles comes twice; the person that no longer exists has no name; the rows of
    // a user or section without record are left out; the last second of the final day counts.
    EXPECT_EQ(Coluna(*q, "Texto"), (QStringList{"L1", "L1", "L2"}));
    // Both poles of 9802 lead to the same CEEM, so the doubled L1 rows carry the same text. It is
    // built from code and description, "77" and "CEEM TESTE".
    EXPECT_EQ(Coluna(*q, "Seccionamento_CEEM"), (QStringList{"77 - CEEM TESTE", "77 - CEEM TESTE", "77 - CEEM TESTE"}));
    EXPECT_EQ(Coluna(*q, "Pessoa_Nome"), (QStringList{"ZZ PESSOA VISTA", "ZZ PESSOA VISTA", QString()}));
    EXPECT_EQ(Coluna(*q, "Seccionamento_Nome").value(2), QStringLiteral("9803 - ZZ BAIRRO"));

    TFiltroLogLGPD umaAgencia = maio;
    // The filter takes ids, not codes, hence the lookup.
    umaAgencia.Seccionamentos = {idSecao("9803")};
    EXPECT_EQ(Coluna(*BuscarLogLGPD(Dm().Connection, umaAgencia), "Texto"), QStringList{"L2"});
    TFiltroLogLGPD pessoa = maio;
    // A person without a record can still be filtered by id: the row is found through the number
    // stored in the log.
    pessoa.Pessoa_Id = 999999;
    pessoa.Sistema = QStringLiteral("E-commerce");
    EXPECT_EQ(Coluna(*BuscarLogLGPD(Dm().Connection, pessoa), "Texto"), QStringList{"L2"});
    // A period of one day includes its first moment: L3 was logged at 00:00:00 on 1 June, which is
    // also why it was not part of May.
    TFiltroLogLGPD junho{.DataInicial = Dia(2024, 6, 1), .DataFinal = Dia(2024, 6, 1)};
    auto j = BuscarLogLGPD(Dm().Connection, junho);
    EXPECT_EQ(Coluna(*j, "Texto"), QStringList{"L3"});
    EXPECT_EQ(Coluna(*j, "Seccionamento_CEEM"), QStringList{QString()}) << "a section without pole has no CEEM";

    // In memory with the report's captions, texts cut to their widths.
    sql({QStringLiteral("UPDATE LogSistemaLGPD SET Mensagem = REPEAT('m', 80) WHERE Texto = 'L3'")});
    auto r = ResultadoLogLGPD(*BuscarLogLGPD(Dm().Connection, junho));
    // The 80 characters stored are cut to 50 in the result.
    EXPECT_EQ(r->FieldByName("Mensagem").AsString(), QString(50, QLatin1Char('m')));
    EXPECT_EQ(r->FieldByName("Seccionamento_Nome").DisplayLabel(), QStringLiteral("Seccionamento"));
    // The person's id stays in the result as a field but is not shown as a column.
    EXPECT_FALSE(r->FieldByName("Pessoa_Id").Visible());
}

TEST_F(Logs, ListaDeAgenciasPorCodigoUFEGrupo)
{
    TKyClientDataSet lista;
    PrepararListaAgencias(lista);
    // AgenciaPorCodigo fills the record being edited, so a new one has to be open before the call.
    // The refused code leaves it open for the next attempt.
    lista.Append();
    auto e = Erro([&] { AgenciaPorCodigo(lista, Dm().ConnectionLeitura, QStringLiteral("55")); });
    EXPECT_EQ(e, QStringLiteral("Agência não cadastrada ou indisponível: 0055"));
    // The blanks around the code are ignored.
    AgenciaPorCodigo(lista, Dm().ConnectionLeitura, QStringLiteral(" 9804 "));
    EXPECT_EQ(lista.FieldByName("Nome").AsString(), QStringLiteral("ZZ RURAL"));
    EXPECT_EQ(lista.FieldByName("UF").AsString(), QStringLiteral("ZW"));
    lista.Post();

    // The state's sections, once; the group's, with the group's id, the one already listed kept.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DaUF(QStringLiteral("ZQ")), 0),
              3);
    // The first call added the three sections of ZQ next to the 9804 already typed in.
    // AdicionarAgencias returns how many rows it really added, so repeating it gives 0.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DaUF(QStringLiteral("ZQ")), 0),
              0);
    // Both sections of the group are already listed, 9804 by its code and 9803 through the state,
    // so none is added.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(9820), 9820), 0);
    lista.EmptyDataSet();
    // With the list emptied first, the same group now adds both of its sections, marked with the
    // group's id 9820.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(9820), 9820), 2);
    // The same CEEM twice: the second time adds nothing.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DosPolos({9811, 9812}), 9810), 1);
    // Of the two sections on these poles, the first call added only 9802, and once although it is
    // on both; 9803 was already there through the group.
    EXPECT_EQ(AdicionarAgencias(lista, Dm().ConnectionLeitura, TFiltroSeccionamentos::DosPolos({9811, 9812}), 9810), 0);
    // In the list's order: by group first, the first row current.
    EXPECT_EQ(Coluna(lista, "Codigo"), (QStringList{"9802", "9803", "9804"}));
    // The 9803 already listed keeps the group 9820 it came with and is not moved to 9810.
    EXPECT_EQ(Coluna(lista, "Grupo_Id"), (QStringList{"9810", "9820", "9820"}));
    EXPECT_EQ(IdsAgencias(lista).size(), 3);
}

TEST_F(Logs, TelaDoRelatorioLGPDRecusaEExporta)
{
    Mensagens caixas;
    TFRelLogSistemaLGPD* form = ExibirRelLogSistemaLGPD();
    DataSet& p = *form->cdsParametros;
    EXPECT_EQ(DataDoCampo(p.FieldByName("DataInicial")), TDateTime::today());
    // The form opened with both dates set to today, so clearing the final one leaves an initial
    // date alone.
    p.FieldByName("DataFinal").Clear();
    auto e = Erro([&] { form->Assistente->setActivePage(form->pagResultado); });
    EXPECT_EQ(e, QStringLiteral("Período inválido para a data de registro."));
    p.Edit();
    // The opposite case, a final date alone, gets a different message here, while the system log
    // would accept it.
    p.FieldByName("DataInicial").Clear();
    p.FieldByName("DataFinal").setAsDateTime(Dia(2024, 5, 31));
    e = Erro([&] { form->Assistente->setActivePage(form->pagResultado); });
    EXPECT_EQ(e, QStringLiteral(
                     "Parâmetros insuficientes para esta operação.\rÉ obrigatório informar um período de registro."));
    p.Edit();
    // April is a valid period without any row, so this refusal comes from the empty result and not
    // from the check of the dates.
    p.FieldByName("DataInicial").setAsDateTime(Dia(2024, 4, 1));
    p.FieldByName("DataFinal").setAsDateTime(Dia(2024, 4, 30));
    e = Erro([&] { form->Assistente->setActivePage(form->pagResultado); });
    EXPECT_EQ(e, QStringLiteral("Nenhum registro disponível para esta operação."));

    // A typed person that is gone shows no name and stays.
    p.Edit();
    p.FieldByName("Pessoa_Id").setText(QStringLiteral("999999"));
    EXPECT_EQ(p.FieldByName("Pessoa_Nome").AsString(), QString());
    p.FieldByName("Pessoa_Id").setText(QStringLiteral("9830"));
    EXPECT_EQ(p.FieldByName("Pessoa_Nome").AsString(), QStringLiteral("ZZ PESSOA VISTA"));
    // The person must be cleared again: filtered by 9830, the result would lose L2, which belongs
    // to the person without a record.
    p.FieldByName("Pessoa_Id").Clear();
    p.FieldByName("DataInicial").setAsDateTime(Dia(2024, 5, 1));
    p.FieldByName("DataFinal").setAsDateTime(Dia(2024, 5, 31));
    form->Assistente->setActivePage(form->pagResultado);
    // L1 twice and L2 once. An ASSERT, because the number of exported lines checked at the end is
    // derived from these three rows.
    ASSERT_EQ(form->cdsResultado()->RecordCount(), 3);

    QStringList itens;
    for (QAction* a : form->popResultado->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(itens, (QStringList{"Copiar a célula selecionada", "Copiar o registro corrente",
                                  "Copiar todos os registros", "Contar registros", "-", "Exportar"}));
    // The folder and the exported file in it are removed when this object goes out of scope.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("lgpd.txt"));
    // Set up before the export is triggered, as the file dialog blocks until it is answered.
    whenModal([arquivo](QWidget* w) {
        auto* escolha = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(escolha, nullptr);
        escolha->selectFile(arquivo);
        // Called by name through the meta-object because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(escolha, "accept");
    });
    // The menu action itself is triggered, so its connection to the export is tested too.
    form->mniExportar->trigger();
    Processar();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One header, three rows and the empty piece after the final line break make the five parts
    // expected below.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // The columns are separated by tabs and headed by the report's captions instead of the field
    // names.
    EXPECT_TRUE(linhas.value(0).startsWith("Registro ID\tRegistro em\tPessoa nome\tSistema"))
        << linhas.value(0).constData();
    EXPECT_TRUE(linhas.value(1).contains("ZZ PESSOA VISTA")) << linhas.value(1).constData();
    EXPECT_EQ(linhas.size(), 5);
}

} // namespace logsTestes
