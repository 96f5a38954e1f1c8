// The line registry's dialogs on their own: the route stretch choice and its checks, the copy of
// fare add-ons with its refusals and password, the resource dialog over its caller's row, and the
// via chooser's two modes.

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uCadLinha.h"
#include "uConfSenhaDlg.h"
#include "uGerarAdicionaisLinhaDlg.h"
#include "uLinhaRecursoDlg.h"
#include "uLinhaSelecaoDlg.h"
#include "uTrechoRotaDlg.h"

#include "linhas_apoio.h"

#include <memory>

namespace linhasDialogos {

using namespace linhas;

// Drives each dialog without a user: the tests set its edits, page and modal result directly, call
// its load and close methods, and then check the message raised, the datasets or the stored rows.
// Calling FormCloseQuery with mrOk set stands for pressing OK, and a refusal comes back as the
// text that Erro catches. Where a call opens a modal window of its own, the whenModal answer has
// to be set up before that call, because the call returns only when the window closes. The rows
// start from what the Rede fixture sets up, to which some tests add their own.
class Dialogos : public Rede {};

// Reads one field of every row, joined by spaces, so a check covers both the content and the
// order. It moves the dataset's cursor and leaves it at the end; a caller that needs a current row
// must position it again. An empty dataset gives an empty string.
QString Coluna(DataSet& d, const char* campo)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next())
        r << d.FieldByName(campo).AsString();
    return r.join(QLatin1Char(' '));
}

// Follows the dialog in the order of its use: routes listed, one made current, its stretch page
// opened, the ends checked on closing. The later steps rely on the route left current by the
// earlier ones.
TEST_F(Dialogos, TrechoDeRota)
{
    std::unique_ptr<TFTrechoRotaDlg> dlg(CreateForm<TFTrechoRotaDlg>());
    dlg->FSeccInicial.Id = 0;
    // The exclusion list is free text: 9402 keeps route B out, and the entry that is no number
    // must not break the load. The absence of B alone would also hold for an empty list, so the
    // search that still finds route A is what proves the query ran.
    dlg->FExcetoRotas = QStringLiteral("9402, x");
    dlg->CarregarRotas();
    EXPECT_FALSE(Coluna(*dlg->qryRota, "Descricao").contains(QStringLiteral("ZZ ROTA B")));
    // Lower-case text finds the upper-case descriptions, and the exclusion still applies on top of
    // the search, so only route A is left.
    dlg->edtLocalizarRota->setText(QStringLiteral("zz rota"));
    dlg->CarregarRotas();
    EXPECT_EQ(Coluna(*dlg->qryRota, "Descricao"), QStringLiteral("ZZ ROTA A"));
    dlg->FExcetoRotas.clear();
    dlg->CarregarRotas();
    // An assertion that stops the test, since all that follows needs route A as the first row.
    ASSERT_EQ(Coluna(*dlg->qryRota, "Descricao"), QStringLiteral("ZZ ROTA A ZZ ROTA B"));
    // Coluna left the cursor past the last row; the stretch page works on the current route, which
    // has to be route A.
    dlg->qryRota->First();

    // Opening the page is enough to load the stops of the current route, with no call to
    // CarregarTrecho. With FSeccInicial.Id at 0 the start section is still open to choice.
    dlg->Assistente->setActivePage(dlg->pagTrecho);
    EXPECT_TRUE(dlg->edtSeccInicial_Codigo->isEnabled());
    EXPECT_TRUE(dlg->mniDefinirInicial->isEnabled());
    EXPECT_EQ(Coluna(*dlg->qryCompRota, "Secc_Codigo"), QStringLiteral("9401 9402 9403 9404"));
    // One code only: every stop; both, backwards: the stretch in descending kilometres.
    dlg->CarregarTrecho(QStringLiteral("9403"), QString());
    EXPECT_EQ(Coluna(*dlg->qryCompRota, "Secc_Codigo"), QStringLiteral("9401 9402 9403 9404"));
    dlg->CarregarTrecho(QStringLiteral("9404"), QStringLiteral("9402"));
    // Both ends belong to the stretch, and 9401, which lies beyond the chosen end, is left out.
    EXPECT_EQ(Coluna(*dlg->qryCompRota, "Secc_Codigo"), QStringLiteral("9404 9403 9402"));

    // Tries to close the dialog with OK on the two codes given. The result is the refusal's
    // message, or nullopt when the pair is accepted; the closing flag itself is not looked at.
    const auto concluir = [&](const char* inicial, const char* final) {
        dlg->edtSeccInicial_Codigo->setText(QString::fromLatin1(inicial));
        dlg->edtSeccFinal_Codigo->setText(QString::fromLatin1(final));
        dlg->setModalResult(mrOk);
        bool fechar = true;
        return Erro([&] { dlg->FormCloseQuery(fechar); });
    };
    // 9405 is not among the stops of route A, so the start is refused although the end, 9403, is a
    // valid one.
    EXPECT_EQ(concluir("9405", "9403"), QStringLiteral("Valor inválido no campo 'Seccionamento inicial'"));
    EXPECT_EQ(concluir("9401", ""), QStringLiteral("Valor inválido no campo 'Seccionamento final'"));
    EXPECT_EQ(concluir("9402", "9402"),
              QStringLiteral("'Seccionamento inicial' e 'Seccionamento final' não podem ser iguais."));
    // The start 9404 is a stop of the route and passes; 0401 is not one, and gets the same message
    // as an empty end.
    EXPECT_EQ(concluir("9404", "0401"), QStringLiteral("Valor inválido no campo 'Seccionamento final'"));
    EXPECT_EQ(concluir("9404", "9401"), std::nullopt);
    // An accepted pair is handed over as the route's own stop rows: code 9404 gives id 9414 and
    // code 9401 gives id 9411, not the section ids.
    EXPECT_EQ(dlg->FCompRotaInicial.Id, 9414);
    EXPECT_EQ(dlg->FCompRotaFinal.Id, 9411);
    EXPECT_EQ(dlg->FCompRotaFinal.Seccionamento.Nome, QStringLiteral("ZZ UM"));

    // With a start section, only the routes that pass it.
    std::unique_ptr<TFTrechoRotaDlg> seguinte(CreateForm<TFTrechoRotaDlg>());
    // Section 9405 is not on route A, whose stops are 9401 to 9404, so only route B remains even
    // though the text "ZZ" matches both.
    seguinte->FSeccInicial.Id = 9405;
    seguinte->edtLocalizarRota->setText(QStringLiteral("ZZ"));
    seguinte->CarregarRotas();
    EXPECT_EQ(Coluna(*seguinte->qryRota, "Descricao"), QStringLiteral("ZZ ROTA B"));
}

// One itinerary with a single add-on of 12.5 under validity 9401, and the copy dialog made ready
// over the line's form. Validity 9402 starts without add-ons, so whatever is found there was
// written by the copy.
class CopiaAdicionais : public Rede {
protected:
    void SetUp() override
    {
        Rede::SetUp();
        itinerario = Itinerario(9401, 9403, 1);
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                                 " TipoAdicionalTarifa_Id, Valor, Ida, Volta) VALUES (9401, :A, 9401, 12.5, 1, 1)"),
                  {{"A", itinerario}});
        form = TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = 9401"));
        dlg.reset(CreateForm<TFGerarAdicionaisLinhaDlg>());
        // The dialog reaches the line through this form, so it is set before Preparar.
        dlg->FFormCadLinha = form;
        dlg->Preparar();
    }

    void TearDown() override
    {
        // Destroyed here because it points at the line form; left to the member's destructor, it
        // would outlive the base class's TearDown.
        dlg.reset();
        Rede::TearDown();
    }

    // Origin and destination are positions in the combo boxes, not ids: 0 is the newest validity,
    // 1 the older one and -1 no choice. A nullopt means only that no message was raised, so a test
    // must look at Destino to know whether anything was copied.
    std::optional<QString> Ok(int origem, int destino, const char* reajuste = "0")
    {
        dlg->cbxVigenciaOrigem->setItemIndex(origem);
        dlg->cbxVigenciaDestino->setItemIndex(destino);
        dlg->edtReajuste->setText(QString::fromLatin1(reajuste));
        dlg->setModalResult(mrOk);
        bool fechar = true;
        return Erro([&] { dlg->FormCloseQuery(fechar); });
    }

    // The values stored under the destination validity, as the database writes them with four
    // decimals; empty when there are none.
    static QString Destino()
    {
        return Lista(QStringLiteral("SELECT CAST(Valor AS CHAR) FROM AdicionalTarifa WHERE VigenciaTarifa_Id = 9402"));
    }

    int itinerario = 0;
    TFCadLinha* form = nullptr;
    std::unique_ptr<TFGerarAdicionaisLinhaDlg> dlg;
};

TEST_F(CopiaAdicionais, RecusasSenhaEReajuste)
{
    // The validities of the line's authority, newest first.
    EXPECT_EQ(dlg->cbxVigenciaOrigem->Items(),
              (QStringList{QStringLiteral("01/06/2026"), QStringLiteral("01/01/2026")}));
    EXPECT_EQ(Ok(-1, 0), QStringLiteral("O campo 'Data de vigência' não pode ficar em branco."));
    EXPECT_EQ(Ok(1, 1), QStringLiteral("Vigência de origem e destino iguais!"));
    dlg->edtTipoAdicional_Id->setText(QStringLiteral("9499"));
    EXPECT_EQ(Ok(1, 0), QStringLiteral("Tipo de adicional de tarifa não cadastrado ou indisponível: 9499"));
    // Cleared again, or the unknown kind would refuse the copies below as well.
    dlg->edtTipoAdicional_Id->setText(QString());

    // The password declined: nothing written.
    whenModal([](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    // Declining the password raises no message, just like a successful copy; the empty destination
    // is what tells the two apart.
    EXPECT_EQ(Ok(1, 0, "10"), std::nullopt);
    EXPECT_EQ(Destino(), QString());

    whenModal([](QWidget* w) {
        auto* senha = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(senha, nullptr);
        senha->edtSenha->setText(kSenha);
        senha->setModalResult(mrOk);
    });
    EXPECT_EQ(Ok(1, 0, "10"), std::nullopt);
    // 12.5 raised by 10% is 13.75. Index 1 was the origin and index 0 the destination, so the copy
    // went from the older validity to the newer.
    EXPECT_EQ(Destino(), QStringLiteral("13.7500"));
}

// Plays the caller of the dialog: builds the dataset with the field names the dialog's edits use,
// appends a row with the line filled in, and lets the dialog complete it. The second half opens
// the same row again for editing.
TEST_F(Dialogos, RecursoDaLinha)
{
    TKyZDataSet ds;
    ds.setConnection(&C());
    ds.setIdField(QStringLiteral("Id"));
    // The section table is joined once for each role, under the role's name as alias, as in
    // "Seccionamento Origem ON Origem.Id = LinhaRecurso.Seccionamento_Id_Origem". Left joins keep
    // a resource visible when one of its sections does not exist.
    QByteArray juncoes = "LEFT JOIN Linha ON Linha.Id = LinhaRecurso.Linha_Id";
    for (const char* papel : {"Origem", "Destino", "Embarque", "Desembarque"})
        juncoes += QByteArray("\nLEFT JOIN Seccionamento ") + papel + " ON " + papel
                   + ".Id = LinhaRecurso.Seccionamento_Id_" + papel;
    // The field descriptions take plain char pointers, so the composed names need storage of their
    // own. A local vector would be destroyed before ds, which is declared earlier; a static one
    // outlives it. It is cleared so that a repeated run starts empty, and pointers are taken only
    // once it is full.
    static std::vector<QByteArray> nomes;
    nomes.clear();
    for (const char* papel : {"Origem", "Destino", "Embarque", "Desembarque"})
        for (const char* f :
             {"%1_Id", "LinhaRecurso.Seccionamento_Id_%1", "%1_Codigo", "%1.Codigo", "%1_Nome", "%1.Nome"})
            nomes.push_back(QString::fromLatin1(f).arg(QString::fromLatin1(papel)).toLatin1());
    ds.Metadata().Describe(
        {.TableName = "LinhaRecurso", .Joins = juncoes.constData()},
        {{.FieldName = "Id", .Origin = "LinhaRecurso.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
         {.FieldName = "Linha_Id", .Origin = "LinhaRecurso.Linha_Id", .DataType = ftInteger},
         {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .Flags = TKyMetaFieldFlags{}},
         {.FieldName = "Linha_Descricao", .Origin = "Linha.Codigo", .Flags = TKyMetaFieldFlags{}},
         {.FieldName = "TipoTarifa", .Origin = "LinhaRecurso.TipoTarifa", .DefaultValue = "Cheia"},
         {.FieldName = "Ativo", .Origin = "LinhaRecurso.Ativo", .DataType = ftInteger, .DefaultValue = 1}});
    // Each role fills six entries, three pairs of field name and origin: id, code and name. Origem
    // takes entries 0 to 5, Destino 6 to 11, and so on.
    for (std::size_t i = 0; i < nomes.size(); i += 6) {
        ds.Metadata().AddFields(
            {{.FieldName = nomes[i].constData(), .Origin = nomes[i + 1].constData(), .DataType = ftInteger}});
        ds.Metadata().AddFields(
            {{.FieldName = nomes[i + 2].constData(), .Origin = nomes[i + 3].constData(), .Flags = TKyMetaFieldFlags{}},
             {.FieldName = nomes[i + 4].constData(),
              .Origin = nomes[i + 5].constData(),
              .Flags = TKyMetaFieldFlags{}}});
    }
    ds.Metadata().setFilter(QStringLiteral("LinhaRecurso.Linha_Id = 9401"));
    ds.Open();
    ds.Append();
    // The line is given by the caller before the dialog opens, and the dialog then keeps the
    // line's code closed to editing while the sections stay open.
    ds.ForceValue(QStringLiteral("Linha_Id"), Variant(kLinha));
    ds.ForceValue(QStringLiteral("Linha_Codigo"), Variant(QStringLiteral("94001")));

    Mensagens m;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edtLinha_Codigo"))->isEnabled());
        EXPECT_TRUE(dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edtOrigem_Codigo"))->isEnabled());
        const QStringList codigos = {QStringLiteral("9401"), QStringLiteral("9403"), QStringLiteral("9401"),
                                     QStringLiteral("9499")};
        int i = 0;
        for (const char* papel : {"Origem", "Destino", "Embarque", "Desembarque"}) {
            // Each code goes both to the row and to its edit. The index advances in this
            // statement, so i - 1 below means the same code.
            ds.FieldByName(QString::fromLatin1(papel) + QStringLiteral("_Codigo")).setAsString(codigos[i++]);
            dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edt%1_Codigo").arg(QString::fromLatin1(papel)))
                ->setText(codigos[i - 1]);
        }
        dlg->setModalResult(mrOk);
    });
    ExecutarLinhaRecursoDlg(&ds);
    Processar();
    // An unknown section is not refused by the dialog: the database decides (here it takes id 0).
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Seccionamento_Id_Origem, '/', Seccionamento_Id_Destino, '/',"
                                   " Seccionamento_Id_Desembarque, '/', TipoTarifa, '/', Ativo) FROM LinhaRecurso"
                                   " WHERE Linha_Id = 9401")),
              QStringLiteral("9401/9403/0/Cheia/1"));

    // An existing resource: only the fare kind and the active flag can change.
    ds.Edit();
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        for (const char* p : {"Linha", "Origem", "Destino", "Embarque", "Desembarque"})
            EXPECT_FALSE(dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edt%1_Codigo").arg(QString::fromLatin1(p)))
                             ->isEnabled())
                << p;
        dlg->setModalResult(mrCancel);
    });
    ExecutarLinhaRecursoDlg(&ds);
    Processar();
    // Cancelling also ends the edit the caller had begun, so the dataset does not stay in edit
    // state.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

// Which table the via chooser writes follows the line form's page: the vias on the via page, the
// toll-plaza sections elsewhere, where a section taken off the choice stays linked.
TEST_F(Dialogos, ViaOuPraca)
{
    KyExecSQL(C(), QStringLiteral("INSERT INTO LinhaPracaPedagio (Linha_Id, Seccionamento_Id) VALUES (9401, 9402)"));
    TFCadLinha* form = TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = 9401"));
    // The page is chosen before the dialog loads, because PracaPedagio and the data loaded depend
    // on it.
    form->Assistente->setActivePage(form->pagVia);
    std::unique_ptr<TFLinhaViaDlg> via(CreateForm<TFLinhaViaDlg>());
    via->FFormLinha = form;
    EXPECT_FALSE(via->PracaPedagio());
    via->CarregarDados();
    EXPECT_EQ(via->CDS1->RecordCount(), 6);
    // MoverRegistro moves the current row, so the section is located first. CDS1 holds the
    // sections on offer and CDS2 the chosen ones.
    ASSERT_TRUE(via->CDS1->Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("9404"))));
    via->MoverRegistro(via->CDS1, via->CDS2);
    via->setModalResult(mrOk);
    bool fechar = true;
    via->FormCloseQuery(fechar);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM LinhaVia WHERE Linha_Id = 9401")),
              QStringLiteral("9404"));
    // Closing the dialog also refreshes the form's own list of vias, which now shows the new one
    // with its name.
    EXPECT_EQ(form->dsVia->RecordCount(), 1);
    EXPECT_EQ(form->dsVia->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("ZZ QUATRO"));

    form->Assistente->setActivePage(form->pagMestre);
    std::unique_ptr<TFLinhaViaDlg> praca(CreateForm<TFLinhaViaDlg>());
    praca->FFormLinha = form;
    EXPECT_TRUE(praca->PracaPedagio());
    praca->CarregarDados();
    // The section linked at the start of the test comes up as already chosen.
    EXPECT_EQ(Coluna(*praca->CDS2, "Codigo"), QStringLiteral("9402"));
    praca->MoverTodos(praca->CDS2, praca->CDS1);
    praca->setModalResult(mrOk);
    praca->FormCloseQuery(fechar);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM LinhaPracaPedagio WHERE Linha_Id = 9401")),
              QStringLiteral("9402"));
}

} // namespace linhasDialogos
