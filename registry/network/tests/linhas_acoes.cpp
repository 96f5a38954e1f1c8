// The line registry's actions offscreen on the real tables: the master's menu in its order, the
// kilometres of the sections by direction, report 22 of the demo, the operational scheme against a
// golden page, the regeneration of one or all lines, the clone and the deletion of a line with its
// dependent rows in one transaction.

#include "LinhaItinerarios.h"
#include "TextPrint.h"
#include "uConsultaDlg.h"
#include "uRSImprimirZeos.h"

#include "linhas_extras_apoio.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace linhasAcoes {

using namespace linhas;

class Acoes : public LinhaExtras {
protected:
    // The rows that hang from line 9401, table by table, and the line itself.
    static QString Dependentes()
    {
        // The fourteen counts follow the order of the subqueries, and the expected texts rely on
        // it. Generated kilometres and toll items are counted by fixed parent ids rather than
        // through the line, so rows orphaned by a deletion would still show up.
        return Texto(QStringLiteral(R"(
            SELECT CONCAT_WS(' ',
              (SELECT COUNT(*) FROM PrefixoLinha WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM ItinerarioLinhaRota WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id IN (9401, 9402)),
              (SELECT COUNT(*) FROM LinhaVia WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM ItinerarioLinha WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM KmPisoTrecho WHERE ItinerarioLinha_Id IN (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = 9401)),
              (SELECT COUNT(*) FROM AdicionalTarifa WHERE ItinerarioLinha_Id IN (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = 9401)),
              (SELECT COUNT(*) FROM EstaduaisLinha WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM LinhaRecurso WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM LinhaPracaPedagio WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM LinhaPracaPedagioItem WHERE LinhaPracaPedagio_Id = 9411),
              (SELECT COUNT(*) FROM LinhaAproveitamentoSimultaneo WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM LinhaItinerarioMonitriip WHERE Linha_Id = 9401),
              (SELECT COUNT(*) FROM Linha WHERE Id = 9401)))"));
    }

    // Line 9401 with a row in every table that hangs from it, its kilometres and times generated.
    static void LinhaCompleta()
    {
        // The ids of the two stretches are kept because the floor kilometres and the fare extra
        // below hang from the stretch, not from the line.
        const int a = Itinerario(9401, 9404, 1);
        const int b = Itinerario(9404, 9406, 2);
        // Parents come before their children, as with the toll plaza and the line's toll point
        // ahead of the item joining them. Several values are chosen for the clone test: the
        // simultaneous-use text, the BPe description, 44 seats, 3 axles and an inactive prefix
        // differ from what the copy must hold.
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE Linha SET AproveitamentoSimultaneo = 'Trecho exato', BPeDescricao = 'ZZ BPE'"
                           " WHERE Id = 9401"),
            QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT,"
                           " QuantidadePoltrona, QuantidadeEixo, Ativo) VALUES (9401, 9401, 'P-1', 'S-1', 44, 3, 0)"),
            QStringLiteral("INSERT INTO LinhaVia (Linha_Id, Seccionamento_Id) VALUES (9401, 9404)"),
            QStringLiteral(
                "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (%1, 9401, 30),"
                " (%2, 9401, 25)")
                .arg(a)
                .arg(b),
            QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                           " Valor, Ida, Volta) VALUES (9401, %1, 9401, 2.5, 1, 0)")
                .arg(b),
            QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (9401, 9402)"),
            QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao, Ativo) VALUES (9401, 'ZZ PRACA A', 1)"),
            QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (9411, 9401, 9403)"),
            QStringLiteral(
                "INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES (9411, 9401)"),
            QStringLiteral(
                "INSERT INTO LinhaAproveitamentoSimultaneo (Linha_Id, LinhaSimultanea_Id, SeccionamentoOrigem_Id,"
                " SeccionamentoDestino_Id) VALUES (9401, 9402, 9402, 9403)"),
            QStringLiteral("INSERT INTO LinhaItinerarioMonitriip (Linha_Id, Usuario_Id, Seccionamento_Id_Inicial,"
                           " Seccionamento_Id_Final) VALUES (9401, 9401, 9401, 9406)"),
        });
        Recurso(9401, 9406, 9402, 9405, kLinha, "Líquida", 0);
        // Generates the 14 kilometre rows that the deletion test counts and that the clone test
        // expects again for the new line.
        ProcessarKmTempoLinha(C(), kLinha);
    }

    // The menu's items after the base's, as their captions ("-" for a separator).
    static QStringList ItensDaLinha(TFCadLinha* form)
    {
        QStringList itens;
        bool depois = false;
        for (QAction* a : form->popMestre->actions()) {
            // The help item is the last one of the base menu, so collecting starts after it. Were
            // it missing from the menu, the list would come back empty and the comparison would
            // fail.
            if (a == form->mniAjuda) {
                depois = true;
                continue;
            }
            if (depois)
                itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return itens;
    }
};

TEST_F(Acoes, MenuNaOrdemEClonarSoComODireito)
{
    TFCadLinha* form = Abrir();
    // The leading "-" is the separator right after the help item. The whole list is compared, so
    // an added, missing or moved item fails the test.
    EXPECT_EQ(ItensDaLinha(form), (QStringList{"-", "Consultas", "Relatórios", "-", "Imprimir", "-",
                                               "Processar km e tempos", "Clonar esta linha"}));
    EXPECT_EQ(form->mniCons->actions(), QList<QAction*>{form->mniConsKmSecc});
    EXPECT_EQ(form->mniRel->actions(), QList<QAction*>{form->mniRelKmTrechoLinha});
    EXPECT_EQ(form->mniProcessarKmTempo->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(form->mniClonarLinha->isEnabled());
    // The form opened with the right is released first; the changed right is then checked on a
    // newly opened form.
    LiberarForms();
    Direito("actPermitirClonarLinha", false);
    EXPECT_FALSE(Abrir()->mniClonarLinha->isEnabled());
}

// The direction chosen lists the stops by their distance from the line's start that way; a line
// whose kilometres were never generated lists nothing.
TEST_F(Acoes, KmDosSeccionamentosPorSentido)
{
    TFCadLinha* form = Abrir();
    const auto consultar = [form](int sentido) {
        QString linhas;
        // One handler serves both windows: the direction choice is answered, and the result window
        // is read row by row before being cancelled. It must exist before the action is triggered,
        // because the windows open during that call.
        Janelas j([&](QWidget* w) {
            if (auto* c = qobject_cast<TFConsultaDlg*>(w)) {
                DataSet* ds = c->DataSource->DataSet();
                QStringList l;
                for (ds->First(); !ds->Eof(); ds->Next())
                    l << ds->FieldByName(QStringLiteral("Codigo")).AsString() + QLatin1Char(':')
                             + ds->FieldByName(QStringLiteral("KmPercurso")).DisplayText();
                linhas = l.join(QLatin1Char(' '));
                c->setModalResult(mrCancel);
            } else {
                ResponderEscolha(w, sentido);
            }
        });
        form->mniConsKmSecc->trigger();
        Processar();
        // Checking the titles shows that the result window did open, which an empty list alone
        // would not prove.
        EXPECT_EQ(j.titulos, (QStringList{QStringLiteral("Sentido"), QStringLiteral("Km dos seccionamentos")}));
        return linhas;
    };
    // Asked before the kilometres are generated, so the empty text comes from missing rows and not
    // from a wrong direction.
    EXPECT_EQ(consultar(0), QString());
    ProcessarKmTempoLinha(C(), kLinha);
    // Section 9404 appears twice because it ends the first route and begins the second, both at 30
    // km.
    EXPECT_EQ(consultar(0), QStringLiteral("9401:0,0 9402:10,0 9403:20,0 9404:30,0 9404:30,0 9405:45,0 9406:55,0"));
    // Each distance is the 55 km total less the one the other way: 9405 gives 55 - 45 = 10 and
    // 9403 gives 55 - 20 = 35.
    EXPECT_EQ(consultar(1), QStringLiteral("9406:0,0 9405:10,0 9404:25,0 9404:25,0 9403:35,0 9402:45,0 9401:55,0"));
}

// Report 22 as the demo stores it, printed with the line's code: every stretch with its stops.
TEST_F(Acoes, RelatorioKmDosTrechosDaDemo)
{
    QFile demo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(demo.readAll());
    // The report's block is found by the exact text of its first statement; if that statement
    // changes in the demo script, the assertion below stops the test before any SQL is run.
    const qsizetype inicio =
        sql.indexOf(QStringLiteral("SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 22);"));
    ASSERT_GE(inicio, 0);
    // The block ends at the next dashed separator line. When report 22 is the last one, indexOf
    // gives -1 and the rest of the file is taken.
    const qsizetype fim = sql.indexOf(QStringLiteral("\n-- ----"), inicio);
    QStringList comandos;
    // Splitting at a semicolon followed by a line break keeps semicolons within a line inside
    // their statement. Blank pieces are dropped, as they are not statements to run.
    for (const QString& c : sql.mid(inicio, fim < 0 ? -1 : fim - inicio).split(QStringLiteral(";\n")))
        if (!c.trimmed().isEmpty())
            comandos << c;
    KyTestDb::instance().exec(comandos);
    ProcessarKmTempoLinha(C(), kLinha);
    qputenv("ClientName", "Console");

    // A form showing no line must report that there is nothing to print instead of opening the
    // print window.
    TFCadLinha* vazia = ExibirCadLinha();
    EXPECT_EQ(Erro([&] { vazia->mniRelKmTrechoLinhaClick(); }), QStringLiteral("Nenhum registro encontrado."));
    TFCadLinha* form = Abrir();
    QTemporaryDir pasta;
    Mensagens m;
    // Registered before the action is triggered, because the print window is modal and the call
    // would not return to the test while it is open.
    whenModal([&pasta](QWidget* w) {
        auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(impressao, nullptr);
        EXPECT_EQ(impressao->Layout().Numero, 22);
        // Output goes to a file with the preview off, so the printed text can be read back from
        // the temporary folder.
        impressao->chkSalvarArquivo->setChecked(true);
        impressao->chkVisualizar->setChecked(false);
        // The answer for the file name and folder is prepared before the click that asks for them.
        answerNameAndFolder(QStringLiteral("km_trechos"), pasta.path(), impressao);
        impressao->btnImprimir->click();
        Processar();
        closeIfOpen(*impressao);
    });
    form->mniRelKmTrechoLinha->trigger();
    Processar();
    // Checked ahead of the file, so that a printing error is shown with its own message rather
    // than as a file that cannot be opened.
    ASSERT_TRUE(m.erros.isEmpty()) << m.erros.join(QLatin1Char('\n')).toStdString();
    QFile arquivo(pasta.filePath(QStringLiteral("km_trechos.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(arquivo.readAll());
    // Both stretch headings must appear, along with a stop from inside the second stretch; 45,0 is
    // the figure the section listing gives for 9405 in the outward direction.
    for (const char* trecho : {"Linha 94001 - ZZ ROTA A: ZZ UM a ZZ QUATRO",
                               "Linha 94001 - ZZ ROTA B: ZZ QUATRO a ZZ SEIS", "ZZ CINCO", "45,0"})
        EXPECT_TRUE(impresso.contains(QString::fromLatin1(trecho))) << trecho << "\n" << impresso.toStdString();
}

// The operational scheme of a line without prefixes, with its stretches, a via, two itineraries, a
// state line and a resource: one page, byte for byte; printed again, the same bytes.
TEST_F(Acoes, ImpressaoDoEsquemaOperacional)
{
    Itinerario(9401, 9404, 1);
    Itinerario(9404, 9406, 2);
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO LinhaVia (Linha_Id, Seccionamento_Id) VALUES (9401, 9404)"),
         QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (9401, 9402)")});
    Recurso(9401, 9406, 9402, 9405, kLinha, "Líquida", 0);
    TFCadLinha* form = Abrir();
    // A fixed date and time keep the moment of the test run out of the page; otherwise the bytes
    // could not match a stored file.
    const QDateTime agora(QDate(2026, 3, 5), QTime(14, 7));
    TextJob job;
    form->MontarImpressao(job, agora);
    EXPECT_EQ(job.settings().title, QStringLiteral("linha_94001_id_9401"));
    ASSERT_EQ(job.pages().size(), 1u);
    const QByteArray bytes = TextJobEscp(job);
    const QString nome = QStringLiteral("esquema_linha.escp");
    QFile golden(KyTestDb::sourceDir() + QStringLiteral("/registry/network/tests/golden/") + nome);
    // A golden file that cannot be opened counts as empty, so the comparison fails and the actual
    // output is still written out below.
    const QByteArray esperado = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    // On a difference the actual bytes go to the temporary folder under the golden file's name,
    // with a plain-text rendering beside them for reading. The golden file itself is not touched.
    if (bytes != esperado) {
        QFile saida(QDir::temp().filePath(nome));
        if (saida.open(QIODevice::WriteOnly))
            saida.write(bytes);
        QFile texto(QDir::temp().filePath(QStringLiteral("esquema_linha.txt")));
        if (texto.open(QIODevice::WriteOnly))
            texto.write(TextJobPlainText(job));
    }
    EXPECT_EQ(bytes, esperado) << "actual bytes in " << QDir::temp().filePath(nome).toStdString();

    // A second job from the same form and time shows that building the page leaves nothing behind
    // in the form that would alter the next print.
    TextJob outra;
    form->MontarImpressao(outra, agora);
    EXPECT_EQ(TextJobEscp(outra), bytes);
}

// Sections that break pages go on at line 10 of the next page, under its header.
TEST_F(Acoes, ImpressaoQuebraPaginaComCabecalho)
{
    // The destination cycles through 9405, 9404 and 9403, giving 20 resources for each. Sixty rows
    // are more than one page holds together with the rest of the scheme.
    for (int i = 0; i < 60; ++i)
        Recurso(9401, 9406, 9402, 9405 - i % 3);
    TFCadLinha* form = Abrir();
    TextJob job;
    form->MontarImpressao(job, QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
    ASSERT_EQ(job.pages().size(), 2u);
    QStringList pagina2;
    int primeiraDoCorpo = 0;
    for (const TextRun& r : job.pages()[1].runs) {
        if (r.line == 1)
            pagina2 << job.expanded(r, 2).trimmed();
        if (r.line >= 10 && !primeiraDoCorpo)
            primeiraDoCorpo = r.line;
    }
    EXPECT_TRUE(pagina2.contains(QStringLiteral("Página: 002"))) << pagina2.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(primeiraDoCorpo, 10);
    int linhasRecurso = 0;
    // Counts the resource rows over both pages by their three possible texts. A total of 60 shows
    // that the page break neither drops nor repeats a row.
    for (const auto& p : job.pages())
        for (const TextRun& r : p.runs)
            linhasRecurso += r.text == QStringLiteral("ZZ DOIS x ZZ CINCO")
                             || r.text == QStringLiteral("ZZ DOIS x ZZ QUATRO")
                             || r.text == QStringLiteral("ZZ DOIS x ZZ TRES");
    EXPECT_EQ(linhasRecurso, 60);
    int ultima = 0;
    for (const TextRun& r : job.pages()[0].runs)
        ultima = std::max(ultima, int(r.line));
    EXPECT_EQ(ultima, 64);
}

// "Somente esta linha" regenerates only the current line; "Todas as linhas" every line; without a
// current line only "Todas as linhas" can be chosen.
TEST_F(Acoes, ProcessarKmTempoUmaOuTodas)
{
    KyExecSQL(C(), QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                                  " ComplementoRotaFinal_Id) VALUES (9403, 9402, 9401, 9412, 9413)"));
    // Returns two counts: first the rows of the current line's two routes, then those of the other
    // line's route.
    const auto linhas = [] {
        return Texto(QStringLiteral(
            "SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id"
            " IN (9401, 9402)), (SELECT COUNT(*) FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id = 9403))"));
    };
    TFCadLinha* form = Abrir();
    const auto processar = [](TFCadLinha* f, int opcao, int linha) {
        QString opcoes;
        Janelas j([&](QWidget* w) { ResponderEscolha(w, opcao, &opcoes); });
        f->ProcessarKmTempo(linha);
        EXPECT_EQ(j.titulos, QStringList{QStringLiteral("Atualizar km e tempos")});
        return opcoes;
    };
    EXPECT_EQ(processar(form, 0, kLinha), QStringLiteral("*1"));
    // The current line gets 14 rows, from seven stops in two directions; the other line's 0 proves
    // that it was left alone.
    EXPECT_EQ(linhas(), QStringLiteral("14 0"));
    EXPECT_EQ(processar(form, 1, kLinha), QStringLiteral("*1"));
    // The current line stays at 14 although it was processed twice, so regeneration replaces its
    // rows instead of adding to them. The other line now has its 4.
    EXPECT_EQ(linhas(), QStringLiteral("14 4"));

    LiberarForms();
    // Clears the rows of the earlier runs; the final "0 0" then shows that nothing was generated
    // when no option was taken.
    KyExecSQL(C(), QStringLiteral("DELETE FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id IN (9401, 9402, 9403)"));
    TFCadLinha* vazia = ExibirCadLinha();
    // No option is picked here; what matters is the state of the options in a form without a line,
    // which differs from the "*1" seen above.
    EXPECT_EQ(processar(vazia, -1, 0), QStringLiteral("0*"));
    EXPECT_EQ(linhas(), QStringLiteral("0 0"));
}

// The copy under a typed code: all-digit codes zero-filled, letters kept, an existing code refused;
// everything but the toll points, special itineraries and simultaneous use, stretches in their
// order, and its kilometres generated; the form stays on the source line.
TEST_F(Acoes, ClonarLinha)
{
    LinhaCompleta();
    TFCadLinha* form = Abrir();
    const auto clonar = [form](const QString& codigo, Mensagens& m) {
        Janelas j([&](QWidget* w) {
            // The code prompt is recognised by a text field without radio buttons. Any other
            // window is taken for the kilometre choice and answered with its first option.
            if (auto* e = w->findChild<QLineEdit*>(); e && w->findChildren<QRadioButton*>().isEmpty()) {
                e->setText(codigo);
                w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            } else {
                ResponderEscolha(w, 0);
            }
        });
        // Set before the trigger, since the confirmation is the first thing asked.
        m.respostas = {mrYes};
        form->mniClonarLinha->trigger();
        Processar();
        return j.titulos;
    };
    {
        Mensagens m;
        EXPECT_EQ(clonar(QStringLiteral("77"), m),
                  (QStringList{QStringLiteral("Código da linha"), QStringLiteral("Atualizar km e tempos")}));
        // Two success messages are expected, one for the copy and one for the kilometres generated
        // after it.
        EXPECT_EQ(m.textos, (QStringList{QStringLiteral("Deseja realmente clonar esta linha?"),
                                         QStringLiteral("Operação concluída com sucesso."),
                                         QStringLiteral("Operação concluída com sucesso.")}));
        EXPECT_TRUE(m.erros.isEmpty()) << m.erros.join(QLatin1Char('\n')).toStdString();
    }
    // Fetches the new line's id rather than a count. The typed 77 is stored as 00077, and a result
    // of 0 would mean that no such line exists.
    const int nova = Contar(QStringLiteral("SELECT Id FROM Linha WHERE Codigo = '00077'"));
    ASSERT_NE(nova, 0);
    const SqlBinds n = {{"N", nova}};
    // The last two columns must be null in the copy, although LinhaCompleta gave the source a
    // simultaneous-use text and a BPe description.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS('/', Pessoa_Id, PoderConcedente_Id, SeccionamentoOrigem_Id,"
                             " SeccionamentoDestino_Id, Tipo, Situacao, Sentido, IFNULL(AproveitamentoSimultaneo, '-'),"
                             " IFNULL(BPeDescricao, '-')) FROM Linha WHERE Id = :N"),
              n),
        QStringLiteral("9401/9401/9401/9406/Rodoviário/Normal/Norte/-/-"));
    // The source prefix has 44 seats, 3 axles and is inactive; the copy keeps both codes but
    // starts with 0 seats, 0 axles and active.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('/', Prefixo, PrefixoANTT, IFNULL(DataHoraPrefixoANTT, '-'),"
                                   " QuantidadePoltrona, QuantidadeEixo, Ativo) FROM PrefixoLinha WHERE Linha_Id = :N"),
                    n),
              QStringLiteral("P-1/S-1/-/0/0/1"));
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Rota_Id, ':', ComplementoRotaInicial_Id, '-', ComplementoRotaFinal_Id)"
                             " FROM ItinerarioLinhaRota WHERE Linha_Id = :N ORDER BY Id"),
              n),
        QStringLiteral("9401:9411-9414|9402:9421-9423"));
    // The left joins keep stretches without an extra in the list: the first shows "-" and the
    // second 2.5000. Ordering by Id also checks that the copies were created in the order of their
    // positions.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(I.SeccionamentoInicial_Id, '-', I.SeccionamentoFinal_Id, '@', I.Position,"
                             " ':', IFNULL(K.Km, '-'), ':', IFNULL(A.Valor, '-')) FROM ItinerarioLinha I"
                             " LEFT JOIN KmPisoTrecho K ON K.ItinerarioLinha_Id = I.Id"
                             " LEFT JOIN AdicionalTarifa A ON A.ItinerarioLinha_Id = I.Id"
                             " WHERE I.Linha_Id = :N ORDER BY I.Id"),
              n),
        QStringLiteral("9401-9404@1:30.0:-|9404-9406@2:25.0:2.5000"));
    // In order: one via, one state line and the resource still inactive; then zeros for toll
    // points, special itineraries and simultaneous use; and last the 14 generated kilometre rows.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS(' ',"
                             " (SELECT COUNT(*) FROM LinhaVia WHERE Linha_Id = :N),"
                             " (SELECT COUNT(*) FROM EstaduaisLinha WHERE Linha_Id = :N AND Linha_Id_Estadual = 9402),"
                             " (SELECT CONCAT(TipoTarifa, Ativo) FROM LinhaRecurso WHERE Linha_Id = :N),"
                             " (SELECT COUNT(*) FROM LinhaPracaPedagio WHERE Linha_Id = :N),"
                             " (SELECT COUNT(*) FROM LinhaItinerarioMonitriip WHERE Linha_Id = :N),"
                             " (SELECT COUNT(*) FROM LinhaAproveitamentoSimultaneo WHERE Linha_Id = :N),"
                             " (SELECT COUNT(*) FROM LinhaKmTempo K JOIN ItinerarioLinhaRota T"
                             "  ON T.Id = K.ItinerarioLinhaRota_Id WHERE T.Linha_Id = :N))"),
              n),
        QStringLiteral("1 1 Líquida0 0 0 0 14"));
    EXPECT_EQ(form->dsMestre->FieldByName("Codigo").AsString(), QStringLiteral("94001"));

    struct Caso {
        const char* digitado;
        const char* erro;
    };
    // "9AB" contains letters and is stored as typed, so no error is expected. " 77 " is refused
    // because, trimmed and zero-filled, it becomes the 00077 created above.
    for (const Caso& c : {Caso{"9AB", nullptr}, Caso{"94001", "Já existe uma linha com este código!"},
                          Caso{" 77 ", "Já existe uma linha com este código!"}}) {
        Mensagens m;
        clonar(QString::fromLatin1(c.digitado), m);
        EXPECT_EQ(m.erros, c.erro ? QStringList{QString::fromUtf8(c.erro)} : QStringList()) << c.digitado;
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Linha WHERE Codigo = '9AB'")), 1);

    // The last copy fails: no part of the new line stays.
    const int prefixos = Contar(QStringLiteral("SELECT COUNT(*) FROM PrefixoLinha"));
    // Makes the insert of the resource fail, when other parts of the copy already exist. The
    // prefix count taken before it must be unchanged afterwards, which shows the whole copy was
    // rolled back.
    Falhar("TR_Teste_LinhaRecurso", "BEFORE INSERT ON LinhaRecurso");
    Mensagens m;
    clonar(QStringLiteral("78"), m);
    EXPECT_EQ(m.erros.size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Linha WHERE Codigo = '00078'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PrefixoLinha")), prefixos);
}

// "Excluir" of the line takes every row that hangs from it in the line's own transaction: a failure
// on the line itself, or on a special itinerary the user may not delete, leaves every row.
TEST_F(Acoes, ExcluirLinhaComDependentesEmUmaTransacao)
{
    LinhaCompleta();
    // Read against Dependentes: one prefix, two routes, 14 kilometre rows, one via, two stretches,
    // two floor distances, then one row in each remaining table, the line included.
    const QString tudo = QStringLiteral("1 2 14 1 2 2 1 1 1 1 1 1 1 1");
    ASSERT_EQ(Dependentes(), tudo);
    TFCadLinha* form = Abrir();

    // The refusal comes from the line's own row, which the dependent rows hang from, so deletions
    // of those rows that were already done have to be undone.
    Falhar("TR_Teste_Linha", "BEFORE DELETE ON Linha");
    EXPECT_NE(Erro([&] { form->navMestreExcluir->Click(); }), std::nullopt);
    EXPECT_EQ(Dependentes(), tudo);
    EXPECT_EQ(form->dsMestre->RecordCount(), 1);
    // The log row about the special itinerary must disappear with the rest, so it has to be
    // written in the same transaction as the deletion.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Usuario_Id = 9401")), 0);
    // Removed before the next case; otherwise the missing right could not be told apart from the
    // trigger as the cause of the failure.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_Linha")});

    Direito("actPermitirCadastrarItinerariosEspeciais", false);
    EXPECT_NE(Erro([&] { form->navMestreExcluir->Click(); }), std::nullopt);
    EXPECT_EQ(Dependentes(), tudo);

    // With the right restored and the trigger gone, the same click on the same form succeeds, so
    // the two failures left the form usable.
    Direito("actPermitirCadastrarItinerariosEspeciais", true);
    EXPECT_EQ(Erro([&] { form->navMestreExcluir->Click(); }), std::nullopt);
    EXPECT_EQ(Dependentes(), QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    // One entry is expected because the line has one special itinerary; the two failed attempts
    // must not have added any.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Usuario_Id = 9401"
                                    " AND Operacao = 'Exclusão itinerário especial'")),
              1);
    // Shows that the floor distances, which hang from the stretches, also leave a deletion entry
    // in the audit history.
    EXPECT_GT(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'KmPisoTrecho'"
                                    " AND Operacao = 'Exclusao'")),
              0);
}

} // namespace linhasAcoes
