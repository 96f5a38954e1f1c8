// The manual fare table offscreen on the sale fixture's fares (line 00010, authority 1, prefixes of
// types 01 and 02, itineraries 0001-0002 and 0001-0004, a manual fare of type 02 on 0001-0002 in
// the validity of 01/01/2024): the fares shown, typed and saved with their audit rows, a failed
// save, the leave question, and the exchange with a spreadsheet file.

#include "TarifasManuais.h"
#include "uCadTarifaManual.h"
#include "uGerarTarifaManualDlg.h"
#include "uCadastrosTarifa.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "XlsxReader.h"
#include "engines_support.h"
#include "uAbridores.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace tarifamanual {

using kyforms::Erro;
using kyforms::Mensagens;
using kyforms::Processar;

// Two ways of adding the tax that must not be mixed up: one multiplies and settles ties to even,
// the other divides and rounds halves away from zero. At 0 % they differ in nothing but the
// rounding: 10.125 gives 10.12 in the first and 10.13 in the second.
TEST(TarifaManualCalculo, ArredondamentosEIcms)
{
    struct Caso {
        const char* tarifa;
        const char* icms;
        const char* comIcms;  // x (1 + ICMS / 100), ties to even
        const char* aplicado; // x 100 / (100 - ICMS), halves away; "-" none
    };
    // 10 at 12 % is 10 x 1.12 = 11.20 one way and 10 x 100 / 88 = 11.36 the other. At 100 % the
    // divisor is zero, so the second has no result, while the first just doubles the fare.
    const Caso casos[] = {
        {"10", "12", "11.2", "11.36"},     {"10", "0", "10", "10"},    {"10.125", "0", "10.12", "10.13"},
        {"10.135", "0", "10.14", "10.14"}, {"45", "10", "49.5", "50"}, {"10", "100", "20", "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tarifa + std::string(" ") + c.icms);
        EXPECT_EQ(CalcularTarifaComICMS(reais(c.tarifa), reais(c.icms)).toString(), QLatin1String(c.comIcms));
        const std::optional<Currency> a = AplicarICMS(reais(c.tarifa), reais(c.icms));
        EXPECT_EQ(a ? a->toString() : QStringLiteral("-"), QLatin1String(c.aplicado));
    }
    // Typed text has a decimal comma and may have a dot for thousands. It is rounded to cents,
    // halves upwards; zero, a negative amount, letters and an empty text all mean no fare.
    const std::pair<const char*, const char*> digitadas[] = {{"10,125", "10.13"},
                                                             {"10,124", "10.12"},
                                                             {"1.234,5", "1234.5"},
                                                             {"0", "-"},
                                                             {"-5", "-"},
                                                             {"abc", "-"},
                                                             {"", "-"}};
    for (const auto& [texto, esperado] : digitadas) {
        const std::optional<Currency> v = LerTarifaDigitada(QString::fromUtf8(texto));
        EXPECT_EQ(v ? v->toString() : QStringLiteral("-"), QLatin1String(esperado)) << texto;
    }
}

// Opens the fare table on the fixture's line and supplies the tools the tests share: rows as text,
// typing into a cell, and the stored fares read straight from the database.
class TarifaManualTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        QStringList sql = redeTarifas();
        // Tax by pair of states, 12 % one way and 10 % the other, so that outbound and return
        // fares differ as soon as the authority applies ICMS and a swapped direction shows.
        sql << QStringLiteral(
            "INSERT INTO UFEquivalenciaICMS (UF_Id, UF_Id_Destino, ICMS) VALUES (1, 2, 12), (2, 1, 10)");
        exec(sql);
        RegistrarCadastrosTarifa();
    }

    void TearDown() override
    {
        // The forms go before the base fixture is taken down, so that none is left holding its
        // data.
        kyforms::LiberarForms();
        VendaTest::TearDown();
    }

    // The table with the filter of line 00010 in the validity of 01/01/2024, on its fare page.
    TFCadTarifaManual* Abrir()
    {
        // The steps are in the order the form needs: line and validity first, then the change to
        // the fare page, which loads the table for that filter.
        Abridor(QStringLiteral("ExibirCadTarifaManual"))();
        auto* form = FindForm<TFCadTarifaManual>();
        EXPECT_NE(form, nullptr);
        form->edtLinha_Codigo->setText(QStringLiteral("00010"));
        form->edtLinha_Codigo->Validate();
        form->cbxDataVigencia->setItemIndex(form->cbxDataVigencia->Items().indexOf(QStringLiteral("01/01/2024")));
        form->Assistente->setActivePage(form->pagTarifa);
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value.
        EXPECT_EQ(form->Assistente->activePage(), form->pagTarifa);
        return form;
    }

    // The grid's rows as "type itinerary: ida/volta/idaRef/voltaRef" as the cells show them, "*"
    // after a row with unsaved changes.
    static QString Grade(TFCadTarifaManual* form)
    {
        QStringList r;
        TKyClientDataSet& c = *form->cdsTarifa;
        // Keeps the walk from stirring the visible grid and puts the cursor back at the end, so a
        // test can call Grade between two steps and still be on the row it had chosen.
        DisabledControls quieto(c, DisabledControls::RestoreCursor);
        for (c.First(); !c.Eof(); c.Next()) {
            QStringList t;
            // The order of CamposTarifa is the order of the four values in the text. DisplayText
            // is what the cell shows: the manual fare where there is one, the computed fare
            // otherwise.
            for (const char* campo : CamposTarifa)
                t << c.FieldByName(campo).DisplayText();
            r << c.FieldByName("TipoVeiculo_Descricao").AsString() + QLatin1Char(' ')
                     + c.FieldByName("SeccInicial_Codigo").AsString() + QLatin1Char('-')
                     + c.FieldByName("SeccFinal_Codigo").AsString() + QStringLiteral(": ") + t.join(QLatin1Char('/'))
                     + (TarifaPendente(c) ? QStringLiteral("*") : QString());
        }
        return r.join(QLatin1Char('|'));
    }

    // The current row put on the row of that type and itinerary.
    static void Linha(TFCadTarifaManual* form, const char* tipo, const char* final)
    {
        // Type and final section are enough to tell the rows apart, as they all start at 0001. The
        // assertion leaves this function but not the calling test, so a row not found is reported
        // and the test goes on.
        ASSERT_TRUE(form->cdsTarifa->Locate(QStringLiteral("TipoVeiculo_Descricao;SeccFinal_Codigo"),
                                            {Variant(tipo), Variant(final)}));
    }

    static void Digitar(TFCadTarifaManual* form, const char* campo, const char* texto)
    {
        // Writes to the current row, so Linha comes first. setText takes the value as typed text,
        // which brings in the reading and rounding of a typed fare, where assigning a number would
        // not.
        form->cdsTarifa->Edit();
        form->cdsTarifa->FieldByName(campo).setText(QString::fromUtf8(texto));
        form->cdsTarifa->Post();
    }

    // Reads the table itself, independent of what the form believes it saved. Each row is
    // validity/prefix/itinerary=ida/volta/idaRef/voltaRef, in key order; IFNULL is needed because
    // CONCAT with one NULL gives NULL, and it keeps a NULL fare ("-") apart from a stored 0.0000.
    QString Guardadas()
    {
        QStringList r;
        auto q = KyOpenQuery(
            dm.Connection,
            QStringLiteral("SELECT CONCAT(VigenciaTarifa_Id, '/', PrefixoLinha_Id, '/', ItinerarioLinha_Id,"
                           " '=', IFNULL(ValorIda, '-'), '/', IFNULL(ValorVolta, '-'), '/',"
                           " IFNULL(ValorIdaReferencial, '-'), '/', IFNULL(ValorVoltaReferencial, '-'))"
                           " FROM TarifaManual ORDER BY VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id"));
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r.join(QLatin1Char('|'));
    }
};

// Follows the fares from the stored rows to the cells, first without tax and then with it. In the
// row EXEC 0001-0002 the outbound fare and its referential are manual, 57,05 and 60,00; the other
// two have no manual value and show the computed 54,00.
TEST_F(TarifaManualTest, CarregaCalculadasComESemIcmsEManuaisEmAzul)
{
    TFCadTarifaManual* form = Abrir();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarifa manual"));
    // Without ICMS the computed fares as they are; the manual fares of type 02 on 0001-0002.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 45,00/45,00/45,00/45,00|"
                                          "CONV 0001-0004: 32,50/32,50/32,50/32,50|"
                                          "EXEC 0001-0002: 57,05/54,00/60,00/54,00|"
                                          "EXEC 0001-0004: 39,00/39,00/39,00/39,00"));
    TKyClientDataSet& c = *form->cdsTarifa;
    Linha(form, "EXEC", "0002");
    // RecNo counts from 1 and the colour function takes a row counted from 0.
    const int linha = c.RecNo() - 1;
    // Blue goes to the cell with the manual fare, not to its row: the computed return fare beside
    // it gets an invalid QColor, which means no colour of its own.
    EXPECT_EQ(CorTarifaManual(c, linha, QStringLiteral("TarifaIda")), QColor(Qt::blue));
    EXPECT_FALSE(CorTarifaManual(c, linha, QStringLiteral("TarifaVolta")).isValid());
    EXPECT_FALSE(CorTarifaManual(c, linha, QStringLiteral("Linha_Codigo")).isValid());
    EXPECT_EQ(c.FieldByName("Linha_Descricao").AsString(), QStringLiteral("Rodoviária Tietê x Rodoviária Curitiba"));
    // The itinerary's 300 km of asphalt and 100 of dirt together.
    EXPECT_EQ(c.FieldByName("KmTotal").DisplayText(), QStringLiteral("400,0"));
    // Only the four fares are typed in the grid.
    EXPECT_TRUE(form->grdTarifa->FindColumn(QStringLiteral("Linha_Codigo"))->ReadOnly());
    EXPECT_TRUE(form->grdTarifa->FindColumn(QStringLiteral("KmTotal"))->ReadOnly());
    EXPECT_FALSE(form->grdTarifa->FindColumn(QStringLiteral("TarifaVoltaRef"))->ReadOnly());
    // Rows come from loading the filter, so inserting one is refused by an abort without a
    // message, which Erro reports as "(abort)".
    EXPECT_EQ(Erro([&] { c.Append(); }), QStringLiteral("(abort)"));
    // Being edited, a cell without manual fare shows 0,00 rather than the computed fare.
    EXPECT_EQ(c.FieldByName("TarifaVolta").Text(), QStringLiteral("0,00"));

    // With ICMS: 12 % outbound (SP to PR), 10 % on the return.
    exec({QStringLiteral("UPDATE PoderConcedente SET IncideICMS = 1 WHERE Id = 1")});
    // The setting was changed in the database behind the form, so the table has to be loaded again
    // before the tax shows.
    form->navTarifaAtualizar->Click();
    // Here the tax is multiplied on: 45,00 x 1,12 = 50,40 out and 45,00 x 1,10 = 49,50 back. The
    // manual 57,05 and 60,00 stay as typed, since a manual fare already is the final price.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 50,40/49,50/50,40/49,50|"
                                          "CONV 0001-0004: 36,40/35,75/36,40/35,75|"
                                          "EXEC 0001-0002: 57,05/59,40/60,00/59,40|"
                                          "EXEC 0001-0004: 43,68/42,90/43,68/42,90"));
}

// What a typed text does to the field, to the cell and to the mark of an unsaved row, including
// the way back to a row with nothing to save.
TEST_F(TarifaManualTest, DigitadaArredondaEZeroVoltaACalculada)
{
    TFCadTarifaManual* form = Abrir();
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "10,125");
    Digitar(form, "TarifaVolta", "1.234,5");
    EXPECT_EQ(form->cdsTarifa->FieldByName("TarifaIda").AsCurrency().toString(), QStringLiteral("10.13"));
    // Red belongs to the whole row with unsaved changes, so it is asked for in a column that was
    // not typed in.
    EXPECT_EQ(CorTarifaManual(*form->cdsTarifa, form->cdsTarifa->RecNo() - 1, QStringLiteral("Linha_Codigo")),
              QColor(Qt::red));
    Linha(form, "EXEC", "0002");
    // This row had stored values for both fields. Zero and a negative amount clear them, and the
    // cells fall back to the computed 54,00; the row is marked because it differs from what was
    // loaded.
    Digitar(form, "TarifaIda", "0");
    Digitar(form, "TarifaIdaRef", "-3");
    EXPECT_TRUE(form->cdsTarifa->FieldByName("TarifaIda").IsNull());
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 10,13/1.234,50/45,00/45,00*|"
                                          "CONV 0001-0004: 32,50/32,50/32,50/32,50|"
                                          "EXEC 0001-0002: 54,00/54,00/54,00/54,00*|"
                                          "EXEC 0001-0004: 39,00/39,00/39,00/39,00"));
    // Typing the loaded value back leaves nothing to save on that row.
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "0");
    Digitar(form, "TarifaVolta", "");
    // Just the EXEC row is left: a row counts as changed by comparison with its loaded values, not
    // for having been edited.
    EXPECT_EQ(Grade(form).count(QLatin1Char('*')), 1);
}

// One save that inserts two rows and deletes one, then an update and a last deletion, each checked
// in the stored table; the audit rows are checked for the first save and for the update.
TEST_F(TarifaManualTest, SalvarIncluiAlteraEExcluiComAuditoria)
{
    TFCadTarifaManual* form = Abrir();
    // Taken before the first change, so that the audit queries count nothing but what this test
    // writes.
    const int historico = kyforms::Contar(QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM Historico.Historico"));
    Linha(form, "CONV", "0004");
    Digitar(form, "TarifaVolta", "30");
    Linha(form, "EXEC", "0002");
    // These two are the row's manual fares. With both cleared none of the four is left, so saving
    // deletes the stored row and does not keep one full of zeros.
    Digitar(form, "TarifaIda", "0");
    Digitar(form, "TarifaIdaRef", "0");
    // Typed last to leave the cursor here; after the save the form is expected to stand on this
    // same row.
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIdaRef", "47,5");
    form->navTarifaSalvar->Click();
    // An inserted row stores its missing fares as 0, not NULL, and 0 is read back as no manual
    // fare.
    EXPECT_EQ(Guardadas(), QStringLiteral("1/1/1=0.0000/0.0000/47.5000/0.0000|1/1/2=0.0000/30.0000/0.0000/0.0000"));
    EXPECT_EQ(Grade(form).count(QLatin1Char('*')), 0);
    EXPECT_EQ(form->cdsTarifa->FieldByName("SeccFinal_Codigo").AsString(), QStringLiteral("0002"));
    // Counts from the mark taken at the start each time it is called, so its later result also
    // holds the operations of the earlier saves.
    const auto operacoes = [historico] {
        return kyforms::Lista(QStringLiteral("SELECT CONCAT(Operacao, ':', COUNT(*)) FROM Historico.Historico"
                                             " WHERE Id > :Id AND Entidade = 'TarifaManual' GROUP BY Operacao"
                                             " ORDER BY Operacao"),
                              {{"Id", historico}});
    };
    // The audit keeps one row per attribute, seven for each fare row: 7 for the one deleted and 14
    // for the two inserted.
    EXPECT_EQ(operacoes(), QStringLiteral("Exclusao:7|Inclusao:14"));
    // In the shape a post writes them: the row's key, the field's text of the value.
    EXPECT_EQ(kyforms::Lista(
                  QStringLiteral("SELECT CONCAT(h.Operacao, ':', h.Atributo, '=', h.Valor) FROM Historico.Historico h"
                                 " WHERE h.Id > :Id AND h.Entidade = 'TarifaManual'"
                                 " AND h.Atributo IN ('ValorIda', 'ValorIdaReferencial')"
                                 " AND (h.Operacao = 'Exclusao' OR h.Chave = (SELECT t.Id FROM TarifaManual t"
                                 " WHERE t.PrefixoLinha_Id = 1 AND t.ItinerarioLinha_Id = 1)) ORDER BY h.Id"),
                  {{"Id", historico}}),
              QStringLiteral("Exclusao:ValorIda=57,05|Exclusao:ValorIdaReferencial=60|Inclusao:ValorIda=0|"
                             "Inclusao:ValorIdaReferencial=47,5"));

    // A stored row changed is updated, and clearing all four of its fares deletes it.
    Linha(form, "CONV", "0002");
    // One fare changes, so one attribute is audited as an update and the stored row keeps its key.
    Digitar(form, "TarifaIdaRef", "48");
    form->navTarifaSalvar->Click();
    EXPECT_EQ(Guardadas(), QStringLiteral("1/1/1=0.0000/0.0000/48.0000/0.0000|1/1/2=0.0000/30.0000/0.0000/0.0000"));
    // Searched for as a part, because the text still lists the insertions and deletions of the
    // first save.
    EXPECT_THAT(operacoes().toStdString(), ::testing::HasSubstr("Alteracao:1"));
    Linha(form, "CONV", "0004");
    Digitar(form, "TarifaVolta", "0");
    form->navTarifaSalvar->Click();
    EXPECT_EQ(Guardadas(), QStringLiteral("1/1/1=0.0000/0.0000/48.0000/0.0000"));
}

// A save is all or nothing. Of two changed rows the second cannot be stored, and the first, which
// could be, must not stay in the database or lose its mark in the grid.
TEST_F(TarifaManualTest, SalvarQueFalhaMantemPendentesEValoresCarregados)
{
    TFCadTarifaManual* form = Abrir();
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "44");
    Linha(form, "CONV", "0004");
    Digitar(form, "TarifaIda", "31");
    // Another workstation takes the second itinerary away: its row cannot be stored.
    exec({QStringLiteral("DELETE FROM KmPisoTrecho WHERE ItinerarioLinha_Id = 2"),
          QStringLiteral("DELETE FROM LinhaRecurso"), QStringLiteral("DELETE FROM ItinerarioLinha WHERE Id = 2")});
    // Taken after the other workstation's deletions, so that any difference later can come from
    // the save alone.
    const QString antes = Guardadas();
    // Called directly and not through the button, so that the exception reaches the test.
    EXPECT_TRUE(Erro([&] { form->SalvarTarifas(); }).has_value());
    EXPECT_EQ(Guardadas(), antes);
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 44,00/45,00/45,00/45,00*|"
                                          "CONV 0001-0004: 31,00/32,50/32,50/32,50*|"
                                          "EXEC 0001-0002: 57,05/54,00/60,00/54,00|"
                                          "EXEC 0001-0004: 39,00/39,00/39,00/39,00"));
    Linha(form, "CONV", "0002");
    // The loaded value is still zero, not the 44 that was about to be stored. Had the failed save
    // moved it, the row would no longer differ from what was loaded and the next save would skip
    // it.
    EXPECT_EQ(form->cdsTarifa->FieldByName("TarifaManualAtualIda").AsCurrency(), Currency());
}

// The three answers to the question: Cancel stays on the page with the changes, No drops them, and
// Yes saves before the form closes.
TEST_F(TarifaManualTest, PerguntaAoSairComAlteracoes)
{
    TFCadTarifaManual* form = Abrir();
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "44");
    {
        // Answers the question with the given button and keeps its text for as long as the object
        // lives; each answer therefore has a block of its own.
        Mensagens m(mrCancel);
        form->Assistente->setActivePage(form->pagMestre);
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja salvar as alterações?")});
        EXPECT_EQ(form->Assistente->activePage(), form->pagTarifa);
    }
    {
        Mensagens m(mrNo);
        form->Assistente->setActivePage(form->pagMestre);
        EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
        // Going back to the filter empties the table, so fares of an old filter cannot stay
        // behind; entering the fare page again loads it.
        EXPECT_TRUE(form->cdsTarifa->IsEmpty());
    }
    // Neither Cancel nor No stored anything: this is the fixture's row, its return fare still
    // NULL.
    EXPECT_EQ(Guardadas(), QStringLiteral("1/2/1=57.0500/-/60.0000/0.0000"));
    form->Assistente->setActivePage(form->pagTarifa);
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "44");
    {
        Mensagens m(mrYes);
        bool fechar = true;
        // The handler gets its flag by reference and would set it to false to keep the form open;
        // with Yes the save succeeds and the flag stays true.
        form->FormCloseQuery(fechar);
        EXPECT_TRUE(fechar);
    }
    EXPECT_EQ(Guardadas(), QStringLiteral("1/1/1=44.0000/0.0000/0.0000/0.0000|1/2/1=57.0500/-/60.0000/0.0000"));
}

// The file chooser about to come up answered with that file.
void escolherArquivo(const QString& arquivo)
{
    // Called before the click that opens the chooser, since the click does not return while the
    // chooser is open. The name is captured by value for the same reason, and a window of another
    // kind is left unanswered.
    whenModal([arquivo](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            d->selectFile(arquivo);
            QMetaObject::invokeMethod(d, "accept");
        }
    });
}

// A round trip through the file: a changed table is exported, the change is undone in the grid and
// then brought back by the import. The same file is then offered to another validity, whose rows
// it does not match.
TEST_F(TarifaManualTest, ExportaEImportaAPlanilha)
{
    QTemporaryDir pasta;
    TFCadTarifaManual* form = Abrir();
    Linha(form, "CONV", "0004");
    Digitar(form, "TarifaVolta", "1234,5");
    // Given without an extension, which the export adds, as the message and the file read below
    // show.
    const QString arquivo = pasta.filePath(QStringLiteral("tarifas"));
    {
        Mensagens m;
        escolherArquivo(arquivo);
        form->navTarifaExportar->Click();
        Processar();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Exportação realizada com sucesso.\r\n") + arquivo
                                        + QStringLiteral(".xlsx")});
    }
    const std::vector<XlsxRow> linhas =
        XlsxReadSheet(arquivo + QStringLiteral(".xlsx"), QStringLiteral("Tarifa manual"));
    // One heading row and the four fares of the filter.
    ASSERT_EQ(linhas.size(), 5u);
    QStringList cabecalho;
    for (const XlsxCell& c : linhas[0])
        cabecalho << c.value;
    // The heading holds the dataset's field names, all of them and in their order, not the titles
    // the user sees in the grid.
    EXPECT_EQ(cabecalho, form->cdsTarifa->FieldNames());
    // Sheet row 2, counted from 0, is the second fare, CONV 0001-0004. Fares go out as the text
    // the cell displays, thousands dot and decimal comma included, so the import has to read that
    // format.
    EXPECT_EQ(linhas[2][14].value, QStringLiteral("1.234,50"));
    EXPECT_EQ(linhas[2][0].value, QStringLiteral("2"));

    // Back in: the changes undone in the grid come back from the file, as unsaved changes.
    Linha(form, "CONV", "0004");
    Digitar(form, "TarifaVolta", "0");
    // Checked so that the mark expected after the import can come from the file and not from the
    // typing above.
    EXPECT_EQ(Grade(form).count(QLatin1Char('*')), 0);
    {
        Mensagens m;
        escolherArquivo(arquivo + QStringLiteral(".xlsx"));
        form->navTarifaImportar->Click();
        Processar();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Importação realizada com sucesso!")});
    }
    // One row is marked: the file also carries the computed fares of the others, but a fare equal
    // to what the grid has is not turned into a manual one.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 45,00/45,00/45,00/45,00|"
                                          "CONV 0001-0004: 32,50/1.234,50/32,50/32,50*|"
                                          "EXEC 0001-0002: 57,05/54,00/60,00/54,00|"
                                          "EXEC 0001-0004: 39,00/39,00/39,00/39,00"));

    // A sheet of another validity matches no row: it says so and changes nothing.
    form->cbxDataVigencia->setItemIndex(form->cbxDataVigencia->Items().indexOf(QStringLiteral("01/06/2024")));
    {
        // The imported fare is still unsaved, so leaving the page brings up the question; No
        // discards it.
        Mensagens m(mrNo);
        form->Assistente->setActivePage(form->pagMestre);
    }
    form->Assistente->setActivePage(form->pagTarifa);
    // The rows of the new validity, kept as the state the refused import must leave.
    const QString outra = Grade(form);
    {
        Mensagens m;
        escolherArquivo(arquivo + QStringLiteral(".xlsx"));
        form->navTarifaImportar->Click();
        Processar();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral(
                                "Nenhuma linha da planilha corresponde às tarifas exibidas; nada foi importado.")});
    }
    EXPECT_EQ(Grade(form), outra);
}

// Two files that must be refused as a whole: one that is no workbook, and one that is well formed
// but has a row that cannot be identified.
TEST_F(TarifaManualTest, ImportacaoRecusaArquivoInvalidoSemMudarAGrade)
{
    QTemporaryDir pasta;
    TFCadTarifaManual* form = Abrir();
    const QString antes = Grade(form);
    const QString lixo = pasta.filePath(QStringLiteral("lixo.xlsx"));
    {
        // The block ends before the import so that the file is flushed and closed by the time it
        // is read.
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma planilha");
    }
    // Called without the button, so neither chooser nor message box comes between the error and
    // the test.
    const auto erro = Erro([&] { ImportarTarifaManual(lixo, *form->cdsTarifa); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(QStringLiteral("não é uma planilha do Excel (.xlsx) válida"))) << erro->toStdString();

    // A row without its ids refuses the whole file, the rows before it that match included.
    Linha(form, "CONV", "0002");
    // A fare that differs from the grid's, so that the file holds a change which would show if its
    // first row were applied before the fault in the last one is found.
    Digitar(form, "TarifaIda", "99");
    TKyClientDataSet copia;
    // The copy needs the same fields before rows can be appended to it; the damage is done there
    // so that the form's own table keeps its ids.
    PrepararCdsTarifaManual(copia);
    copia.AppendDataSet(*form->cdsTarifa);
    copia.Last();
    copia.Edit();
    copia.FieldByName("ItinerarioLinha_Id").Clear();
    copia.Post();
    const QString ruim = pasta.filePath(QStringLiteral("ruim.xlsx"));
    // The last of four rows lost its itinerary. With the heading as row 1 it is row 5 of the
    // sheet, the number the message must give.
    ExportarTarifaManual(copia, ruim);
    // Takes the 99 back out of the grid. It relies on the cursor still being on CONV 0001-0002
    // after the copy.
    Digitar(form, "TarifaIda", "0");
    const auto semId = Erro([&] { ImportarTarifaManual(ruim, *form->cdsTarifa); });
    ASSERT_TRUE(semId.has_value());
    EXPECT_TRUE(semId->contains(QStringLiteral("Linha 5 da planilha"))) << semId->toStdString();
    // Neither the 99 of the first row nor any mark has come in: the rows are all checked before
    // the first is applied.
    EXPECT_EQ(Grade(form), antes);
}

// The generation into the table loaded on the validity of 01/06/2024, from that of 01/01/2024,
// whose manual outbound fare of type 02 on 0001-0002 is made 50,00.
class GeracaoTest : public TarifaManualTest {
protected:
    void SetUp() override
    {
        TarifaManualTest::SetUp();
        // Changed before the form opens, so that it is loaded with the rest.
        exec({QStringLiteral("UPDATE TarifaManual SET ValorIda = 50")});
        form = TarifaManualTest::Abrir();
        form->cbxDataVigencia->setItemIndex(form->cbxDataVigencia->Items().indexOf(QStringLiteral("01/06/2024")));
        {
            Mensagens m;
            form->Assistente->setActivePage(form->pagMestre);
        }
        // The validity in the combo takes effect when the fare page is entered, hence the way out
        // to the filter and back.
        form->Assistente->setActivePage(form->pagTarifa);
    }
    void TearDown() override
    {
        // The dialog was given the form, so it is destroyed before the base releases the forms.
        dlg.reset();
        TarifaManualTest::TearDown();
    }

    // Opens a new dialog in place of the previous one. The kind of fares and the table are handed
    // over before FormShow, which prepares the dialog from them; it is called directly, so no
    // modal loop is entered.
    void AbrirDlg(const char* tipo)
    {
        dlg.reset(CreateForm<TFGerarTarifaManualDlg>());
        dlg->FFiltroTipo = QString::fromLatin1(tipo);
        dlg->setFormCadTarifaManual(form);
        dlg->FormShow();
    }
    // Fills in the dialog and runs the calculation, returning the error's text or nothing on
    // success. tipoReajuste 0 raises and 1 reduces; sentido 1 is the return alone and 2 both
    // directions; referenciais extends the adjustment to the referential fares.
    std::optional<QString> Calcular(const char* reajuste, int tipoReajuste, int sentido, bool referenciais)
    {
        dlg->cbxVigencia->setItemIndex(dlg->cbxVigencia->Items().indexOf(QStringLiteral("01/01/2024")));
        dlg->edtReajuste->setText(QString::fromLatin1(reajuste));
        dlg->edtTipoReajuste->setItemIndex(tipoReajuste);
        dlg->edtSentido->setItemIndex(sentido);
        dlg->chkAplicarReajusteReferenciais->setChecked(referenciais);
        return Erro([&] { dlg->btnCalcularClick(); });
    }
    // The preview as "vehicle itinerary: ida>nova volta>nova idaRef>nova voltaRef>nova".
    QString Previa() const
    {
        // Walks the preview to its end, so a test that needs one of its rows locates it
        // afterwards.
        QStringList r;
        TKyClientDataSet& p = *dlg->cds;
        for (p.First(); !p.Eof(); p.Next()) {
            QStringList t;
            // The pairs are written out because the names follow no single pattern: the source is
            // TarifaIdaReferencial and its new value TarifaIdaRefNova.
            for (const char* par :
                 {"TarifaIda|TarifaIdaNova", "TarifaVolta|TarifaVoltaNova", "TarifaIdaReferencial|TarifaIdaRefNova",
                  "TarifaVoltaReferencial|TarifaVoltaRefNova"}) {
                const QStringList c = QString::fromLatin1(par).split(QLatin1Char('|'));
                t << p.FieldByName(c[0]).DisplayText() + QLatin1Char('>') + p.FieldByName(c[1]).DisplayText();
            }
            r << p.FieldByName("TipoVeiculo_Descricao").AsString() + QLatin1Char(' ')
                     + p.FieldByName("SeccFinal_Codigo").AsString() + QStringLiteral(": ") + t.join(QLatin1Char(' '));
        }
        return r.join(QLatin1Char('|'));
    }
    // Closing is what writes the new fares to the table. The result is set first, since the close
    // handler has to know that the dialog was confirmed, and the handler is called by hand because
    // the dialog was never run as a modal one.
    void Ok()
    {
        dlg->setModalResult(mrOk);
        bool fechar = true;
        dlg->FormCloseQuery(fechar);
    }

    // Belongs to the application's forms and is released by the base TearDown; the dialog below is
    // owned here.
    TFCadTarifaManual* form = nullptr;
    std::unique_ptr<TFGerarTarifaManualDlg> dlg;
};

// Compares the preview with the source fares for a reduction and for an increase, and checks which
// cells take a colour. The table itself is not written to.
TEST_F(GeracaoTest, AcrescimoEReducaoComSuasCores)
{
    exec({QStringLiteral("UPDATE PoderConcedente SET IncideICMS = 1 WHERE Id = 1")});
    AbrirDlg("Ambas");
    // The button starts disabled, with nothing chosen yet; Calcular calls the handler and so does
    // not depend on it.
    EXPECT_FALSE(dlg->btnCalcular->isEnabled());
    ASSERT_EQ(Calcular("10", 1, 2, false), std::nullopt);
    // The computed 45,00 grossed up by the 12 % of SP and 19,5 % of PR: 51,14 and 55,90.
    EXPECT_EQ(Previa(), QStringLiteral("CONV 0002: 51,14>46,03 55,90>50,31 51,14>51,14 55,90>55,90|"
                                       "CONV 0004: 36,93>33,24 40,37>36,33 36,93>36,93 40,37>40,37|"
                                       "EXEC 0002: 50,00>45,00 67,08>60,37 60,00>60,00 0,00>0,00|"
                                       "EXEC 0004: 44,32>39,89 48,45>43,61 44,32>44,32 48,45>48,45"));
    TKyClientDataSet& p = *dlg->cds;
    // Previa has left the cursor at the end.
    ASSERT_TRUE(p.Locate(QStringLiteral("TipoVeiculo_Descricao;SeccFinal_Codigo"), {Variant("EXEC"), Variant("0002")}));
    const int linha = p.RecNo() - 1;
    // Blue marks a manual source fare and red a new fare below its source: 50,00 less 10 % is
    // 45,00. The referential is manual too, but has no colour while the adjustment leaves the
    // referentials out.
    EXPECT_EQ(CorPreviaGeracao(p, linha, QStringLiteral("TarifaIda")), QColor(Qt::blue));
    EXPECT_EQ(CorPreviaGeracao(p, linha, QStringLiteral("TarifaIdaNova")), QColor(Qt::red));
    EXPECT_FALSE(CorPreviaGeracao(p, linha, QStringLiteral("TarifaIdaReferencial")).isValid());
    EXPECT_FALSE(CorPreviaGeracao(p, linha, QStringLiteral("TarifaIdaRefNova")).isValid());
    // An increase with a decimal comma: 50,00 x 1,125 = 56,25. With the referentials included,
    // their new fares turn green for the increase and the manual source turns blue.
    ASSERT_EQ(Calcular("12,5", 0, 2, true), std::nullopt);
    ASSERT_TRUE(p.Locate(QStringLiteral("TipoVeiculo_Descricao;SeccFinal_Codigo"), {Variant("EXEC"), Variant("0002")}));
    EXPECT_EQ(p.FieldByName("TarifaIdaNova").AsCurrency().toString(), QStringLiteral("56.25"));
    EXPECT_EQ(CorPreviaGeracao(p, p.RecNo() - 1, QStringLiteral("TarifaIdaRefNova")), QColor(0, 128, 0));
    EXPECT_EQ(CorPreviaGeracao(p, p.RecNo() - 1, QStringLiteral("TarifaIdaReferencial")), QColor(Qt::blue));

    // Only rows with a manual fare, or only those without.
    AbrirDlg("Manual");
    // The filter splits the four rows in two: EXEC 0001-0002 has a manual fare, the other three do
    // not, so the counts are 1 and 3.
    ASSERT_EQ(Calcular("0", 0, 2, false), std::nullopt);
    EXPECT_EQ(dlg->cds->RecordCount(), 1);
    AbrirDlg("Calculada");
    ASSERT_EQ(Calcular("0", 0, 2, false), std::nullopt);
    EXPECT_EQ(dlg->cds->RecordCount(), 3);
}

// What OK may write: the chosen direction, the referentials when asked for, and no fare of zero,
// which would wipe out a value already in the table.
TEST_F(GeracaoTest, OkEscreveSoOSentidoEscolhidoENuncaUmZero)
{
    // A referential of the loaded validity that the source's 0 must not overwrite.
    Linha(form, "EXEC", "0002");
    Digitar(form, "TarifaVoltaRef", "77");
    AbrirDlg("Ambas");
    ASSERT_EQ(Calcular("10", 0, 1, false), std::nullopt);
    Ok();
    // "Volta": only the return fares, rounded; referentials untouched without the box.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 49,50/49,50/49,50/49,50*|"
                                          "CONV 0001-0004: 35,75/35,75/35,75/35,75*|"
                                          "EXEC 0001-0002: 59,40/59,40/59,40/77,00*|"
                                          "EXEC 0001-0004: 42,90/42,90/42,90/42,90*"));
    // The fields tell what the cells cannot: the return holds a manual 49,50, while the outbound
    // has no manual fare and merely shows the computed one.
    Linha(form, "CONV", "0002");
    EXPECT_EQ(form->cdsTarifa->FieldByName("TarifaVolta").AsCurrency().toString(), QStringLiteral("49.5"));
    EXPECT_TRUE(form->cdsTarifa->FieldByName("TarifaIda").AsCurrency() == Currency());

    // 0 % both ways with the box: the source's fares as they stand, the 0 referential left out.
    AbrirDlg("Ambas");
    ASSERT_EQ(Calcular("0", 0, 2, true), std::nullopt);
    Ok();
    // The 50,00 out and 60,00 referential come from the January row and replace the June values;
    // its return referential is 0, so the 77,00 typed at the start is still there.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 45,00/45,00/45,00/45,00*|"
                                          "CONV 0001-0004: 32,50/32,50/32,50/32,50*|"
                                          "EXEC 0001-0002: 50,00/54,00/60,00/77,00*|"
                                          "EXEC 0001-0004: 39,00/39,00/39,00/39,00*"));
}

// The fares of one vehicle type used for another: type 2 is the base they are read from and type 1
// the target they are written to.
TEST_F(GeracaoTest, CategoriaBaseECategoriaDestino)
{
    AbrirDlg("Ambas");
    dlg->edtTipoVeiculoDestino_Id->setText(QStringLiteral("1"));
    dlg->edtTipoVeiculoDestino_Id->Validate();
    EXPECT_EQ(dlg->edtTipoVeiculoDestino_Descricao->Text(), QStringLiteral("Convencional"));
    EXPECT_EQ(dlg->edtTipoVeiculoDestino_Prefixo->Text(), QStringLiteral("10-01"));
    // A target without a base leaves open whose fares to copy, so the calculation refuses before
    // filling the preview.
    EXPECT_EQ(Calcular("0", 0, 2, false), QStringLiteral("É obrigatório informar a categoria base para a pesquisa!"));
    dlg->edtTipoVeiculoOrigem_Id->setText(QStringLiteral("2"));
    dlg->edtTipoVeiculoOrigem_Id->Validate();
    EXPECT_EQ(dlg->edtTipoVeiculoOrigem_Descricao->Text(), QStringLiteral("Executivo"));
    ASSERT_EQ(Calcular("0", 0, 2, false), std::nullopt);
    // The base category's fares, shown under the target's name, go to the target's rows.
    EXPECT_EQ(Previa(), QStringLiteral("Convencional 0002: 50,00>50,00 54,00>54,00 60,00>60,00 0,00>0,00|"
                                       "Convencional 0004: 39,00>39,00 39,00>39,00 39,00>39,00 39,00>39,00"));
    Ok();
    // The CONV rows take the EXEC fares in both directions. Their referentials keep this
    // validity's computed values, as the box was not ticked, and the EXEC rows have no mark
    // because the base is just read.
    EXPECT_EQ(Grade(form), QStringLiteral("CONV 0001-0002: 50,00/54,00/49,50/49,50*|"
                                          "CONV 0001-0004: 39,00/39,00/35,75/35,75*|"
                                          "EXEC 0001-0002: 59,40/59,40/59,40/59,40|"
                                          "EXEC 0001-0004: 42,90/42,90/42,90/42,90"));

    // A vehicle type in the table's filter stands for both categories.
    Mensagens m(mrNo);
    // The CONV rows are unsaved, so leaving the page asks first; the No given above drops them and
    // lets the filter change.
    form->Assistente->setActivePage(form->pagMestre);
    form->edtTipoVeiculo_Id->setText(QStringLiteral("2"));
    form->edtTipoVeiculo_Id->Validate();
    form->Assistente->setActivePage(form->pagTarifa);
    AbrirDlg("Ambas");
    EXPECT_TRUE(dlg->edtTipoVeiculoOrigem_Id->ReadOnly());
    // Asked relative to the dialog, since the dialog itself is not shown in this test.
    EXPECT_FALSE(dlg->edtTipoVeiculoDestino_Id->Button()->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->edtTipoVeiculo->Text(), QStringLiteral("Executivo"));
}

// The choice window about to come up answered with its option of that index; its title and
// options are kept; Depois runs once it is answered (the next window of the same command).
void escolherOpcao(int opcao, QString* titulo, QStringList* opcoes, std::function<void(QWidget*)> Depois = {})
{
    // The pointers are copied, not what they point to, so the caller's variables have to live
    // until the window has been answered.
    whenModal([=](QWidget* w) {
        // Runs before the option is clicked: the next window opens as a result of OK, and its
        // callback must be registered by then.
        if (Depois)
            Depois(w);
        auto* d = qobject_cast<QDialog*>(w);
        *titulo = w->windowTitle();
        // Noted before the click below, so the star marks the option the window offers by default.
        // The texts are appended, so a caller that uses the list twice clears it in between.
        for (QRadioButton* r : w->findChildren<QRadioButton*>())
            *opcoes << r->text() + (r->isChecked() ? QStringLiteral("*") : QString());
        w->findChildren<QRadioButton*>()[opcao]->click();
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        // Closes a window that is still open after OK, as its modal loop would otherwise hold up
        // the test.
        if (d && d->isVisible())
            d->done(-1);
    });
}

// The two commands that first ask for an option: generating, which leads on to the generation
// dialog, and cancelling, for the current row or for all of them.
TEST_F(TarifaManualTest, GerarECancelarPelasJanelasDeEscolha)
{
    TFCadTarifaManual* form = Abrir();
    QString titulo;
    QStringList opcoes;
    QString tipo, empresa;
    // The generation dialog comes up next, for the fares chosen.
    escolherOpcao(0, &titulo, &opcoes, [&](QWidget* radio) {
        // Both windows that are already open, the option window and the table, are passed along
        // with the callback that waits for the dialog.
        whenModal(
            [&](QWidget* w) {
                if (auto* g = qobject_cast<TFGerarTarifaManualDlg*>(w)) {
                    // Read while the dialog is open, then closed with Cancel so that no fare is
                    // written to the table.
                    tipo = g->FFiltroTipo;
                    empresa = g->edtEmpresa->Text();
                    g->done(mrCancel);
                }
            },
            QList<QPointer<QWidget>>{QPointer<QWidget>(radio), QPointer<QWidget>(form)});
    });
    form->navTarifaGerar->Click();
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("Filtrar tipo de tarifas"));
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("Tarifa manual"), QStringLiteral("Tarifa calculada"),
                                   QStringLiteral("Ambas*")}));
    // The first option reaches the dialog as the same "Manual" the generation tests pass to
    // AbrirDlg.
    EXPECT_EQ(tipo, QStringLiteral("Manual"));
    EXPECT_EQ(empresa, QStringLiteral("Viação Teste Ltda."));

    // "Cancelar" of every row puts each fare back to its loaded value.
    Linha(form, "CONV", "0002");
    Digitar(form, "TarifaIda", "44");
    Linha(form, "EXEC", "0004");
    Digitar(form, "TarifaVolta", "33");
    // escolherOpcao adds to the list, so the options of the first window are taken out.
    titulo.clear();
    opcoes.clear();
    escolherOpcao(1, &titulo, &opcoes);
    form->navTarifaCancelar->Click();
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("Cancelar alterações"));
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("Registro corrente*"), QStringLiteral("Todos os registros")}));
    // Both rows are clean although the cursor stood on the second: the option covers the whole
    // table, not the current record alone.
    EXPECT_EQ(Grade(form).count(QLatin1Char('*')), 0);
    // The cursor is back on the row where the user was when cancelling.
    EXPECT_EQ(form->cdsTarifa->FieldByName("SeccFinal_Codigo").AsString(), QStringLiteral("0004"));
}

} // namespace tarifamanual
