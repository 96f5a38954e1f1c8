/*
 * Receives shipments sent from one stock point to another, narrowing the common receiving list by
 * optional origin and product codes. The codes typed on the first page are checked by
 * VerificarParametros, turned into query parameters by ParametrosRemessa and applied in
 * SqlRemessa, where a null parameter switches its condition off. From the items page, a button
 * shows the pending collector shipments whose numbers cross those of the shipment being received.
 * The screen can be opened empty, or modally on one given shipment with its destination already
 * filled in.
 */
#include "uLigarCodigo.h"
#include "uRemessaEstoqueRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uCodigosEstoque.h"

#include <memory>

// Each code edit is tied to a name edit beside it, and VerificarParametros relies on that pairing:
// a code whose name is empty counts as not found. The layout fills the member pointers through
// Into, so the LigarCodigo calls must come after it.
TFRemessaEstoqueRec::TFRemessaEstoqueRec(QWidget* AOwner) : TFBaseRemessaEstoqueRec(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueRec"));
    setWindowTitle(QStringLiteral("Recebimento de remessa de estoque"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtSeccOrigem_Codigo", .Caption = "Origem", .StrZero = 4,
                          .Into = &edtSeccOrigem_Codigo},
                         "edtSeccOrigem_Nome", &edtSeccOrigem_Nome),
        LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10, .CharCase = ecUpperCase,
                          .Into = &edtProduto_Codigo},
                         "edtProduto_Descricao", &edtProduto_Descricao),
    })});
    MontarPagina(this, {.Name = "pagItem", .Rows = {
        LinhaLeitura({.Name = "edtRemessa_SeccOrigem", .Field = "SeccOrigem", .Caption = "Seccionamento de origem",
                      .Source = dtsRemessa, .Into = &edtRemessa_SeccOrigem}),
    }});
    // clang-format on
    LigarCodigo(edtSeccOrigem_Codigo, {edtSeccOrigem_Nome}, ligacaoCodigo::SecaoEstoque(false));
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());
    navItemCobrador = BotaoNavegador(navItem, {.Name = "navItemCobrador",
                                               .Caption = "Remessas cobrador",
                                               .Icon = QStyle::SP_FileDialogListView,
                                               .OnClick = [this] { navItemCobradorClick(); }});
}

// Lists confirmed shipments to the destination that are neither received nor reversed. The product
// test sits inside EXISTS, so a shipment with several matching items still appears once, and with
// no product given it must still have at least one item. Filtro_Id is one more condition, not a
// replacement: a shipment already received is not listed even when asked for by its id.
QString TFRemessaEstoqueRec::SqlRemessa() const
{
    return QStringLiteral(R"(
        SELECT RemessaEstoque.Id, RemessaEstoque.Lote, RemessaEstoque.DataRemessa, RemessaEstoque.HoraRemessa,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem, RemessaEstoque.Seccionamento_Id_Destino
          FROM RemessaEstoque
          JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem
          JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE RemessaEstoque.Confirmada <> 0
           AND RemessaEstoque.DataRecebimento IS NULL
           AND Destino.Codigo = :SeccDestino_Codigo
           AND (:SeccOrigem_Codigo IS NULL OR Origem.Codigo = :SeccOrigem_Codigo)
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoque WHERE EstornoRemessaEstoque.RemessaEstoque_Id = RemessaEstoque.Id)
           AND EXISTS(SELECT 1
                        FROM RemessaEstoqueItem
                        JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
                       WHERE RemessaEstoqueItem.RemessaEstoque_Id = RemessaEstoque.Id
                         AND (:Produto_Codigo IS NULL OR Produto.Codigo = :Produto_Codigo))
           AND (:Filtro_Id IS NULL OR RemessaEstoque.Id = :Filtro_Id)
         ORDER BY RemessaEstoque.Id)");
}

void TFRemessaEstoqueRec::ParametrosRemessa(SqlBinds& Binds) const
{
    // Blank text becomes a null value, which turns the matching condition in SqlRemessa off; an
    // empty string would be compared with the codes instead. For example, " 0012 " is bound as
    // "0012", while three spaces are bound as null.
    const auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? Variant() : Variant(s.trimmed()); };
    Binds.push_back({"SeccOrigem_Codigo", texto(edtSeccOrigem_Codigo->Text())});
    Binds.push_back({"Produto_Codigo", texto(edtProduto_Codigo->Text())});
}

void TFRemessaEstoqueRec::QRemessaAfterOpen()
{
    TFBaseRemessaEstoqueRec::QRemessaAfterOpen();
    QRemessa->FieldByName("Lote").setDisplayLabel(QStringLiteral("Nº do lote"));
    QRemessa->FieldByName("Lote").setDisplayWidth(10);
    QRemessa->FieldByName("SeccOrigem").setDisplayLabel(QStringLiteral("Seccionamento de origem"));
    QRemessa->FieldByName("SeccOrigem").setDisplayWidth(30);
    QRemessa->FieldByName("Seccionamento_Id_Destino").setVisible(false);
}

std::unique_ptr<TBaseRecebimentoRemessa> TFRemessaEstoqueRec::CriarRecebimento()
{
    // The destination is read when the receipt object is created, so it is the code standing in
    // the edit at that moment.
    return std::make_unique<TRecebimentoRemessaEstoque>(DM->Connection, edtSeccDestino_Codigo->Text().trimmed());
}

void TFRemessaEstoqueRec::VerificarParametros()
{
    TFBaseRemessaEstoqueRec::VerificarParametros();
    // Validated before the name is read, because the test below takes the name as proof that the
    // typed code exists. A blank code passes and means no filter by origin; a code such as 9999
    // that brings no name stops here with the error on its edit.
    edtSeccOrigem_Codigo->Validate();
    const QString origem = edtSeccOrigem_Codigo->Text().trimmed();
    if (!origem.isEmpty() && edtSeccOrigem_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSeccOrigem_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {origem});
    // The same rule for the product, reached only when the origin has passed: blank means any
    // product, and a code without a description is refused.
    edtProduto_Codigo->Validate();
    const QString produto = edtProduto_Codigo->Text().trimmed();
    if (!produto.isEmpty() && edtProduto_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SProdutoNaoCadastrado, {produto});
}

// Starts from the shipment being received and looks for collector shipments that leave from its
// destination, are confirmed, and are neither received nor reversed. It only consults; nothing is
// written.
void TFRemessaEstoqueRec::navItemCobradorClick()
{
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    // Two number ranges cross when each starts no later than the other ends. For an item 100 to
    // 199, a collector item 150 to 250 matches, since 150 <= 199 and 250 >= 100, while 200 to 250
    // does not, since 200 > 199. DISTINCT matters when one collector item crosses two received
    // items, say 100 to 199 and 200 to 299: the selected columns come out equal and give one row.
    // The left joins keep shipments that have no line or no collector.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT DISTINCT RemessaEstoqueCob.Id AS id,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,
               CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino,
               Linha.Codigo AS Linha_Codigo, RemessaEstoqueCob.DataSaida AS Viagem_DataSaida,
               RemessaEstoqueCob.HoraSaida AS Viagem_HoraSaida, RemessaEstoqueCob.Sentido AS Horario_Sentido,
               CONCAT(Produto.Codigo, ' - ', Produto.Descricao) AS Produto_Descricao,
               RemessaEstoqueCobItem.NumeroInicial AS RemessaCobInicial,
               RemessaEstoqueCobItem.NumeroFinal AS RemessaCobFinal,
               IF(PessoaFuncionario.Pessoa_Id IS NULL, '',
                  CONCAT(PessoaFuncionario.Codigo, ' - ', Cobrador.NomeUsual)) AS Cobrador
          FROM RemessaEstoque
          JOIN RemessaEstoqueItem ON RemessaEstoqueItem.RemessaEstoque_Id = RemessaEstoque.Id
          JOIN RemessaEstoqueCob ON RemessaEstoqueCob.Seccionamento_Id_Origem = RemessaEstoque.Seccionamento_Id_Destino
          JOIN RemessaEstoqueCobItem ON RemessaEstoqueCobItem.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id
                                    AND RemessaEstoqueCobItem.NumeroInicial <= RemessaEstoqueItem.NumeroFinal
                                    AND RemessaEstoqueCobItem.NumeroFinal >= RemessaEstoqueItem.NumeroInicial
          JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
          LEFT JOIN Linha ON Linha.Id = RemessaEstoqueCob.Linha_Id
          LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
         WHERE RemessaEstoque.Id = :Id
           AND RemessaEstoqueCob.Confirmada <> 0 AND RemessaEstoqueCob.DataRecebimento IS NULL
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoqueCob
                           WHERE EstornoRemessaEstoqueCob.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id)
         ORDER BY RemessaEstoqueCob.Id, RemessaEstoqueCobItem.NumeroInicial)"),
                               {{"Id", id}});
    // No match is reported as a message, so the dialog is not opened on an empty list.
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    estoque::RotularCampos(*q, {{"id", "id", 8},
                                {"SeccOrigem", "Origem", 20},
                                {"SeccDestino", "Destino", 20},
                                {"Linha_Codigo", "Linha", 6},
                                {"Viagem_DataSaida", "Data saída", 10},
                                {"Viagem_HoraSaida", "Hora saída", 5},
                                {"Horario_Sentido", "Sentido", 5},
                                {"Produto_Descricao", "Produto", 30},
                                {"RemessaCobInicial", "Inicial", 8},
                                {"RemessaCobFinal", "Final", 8},
                                {"Cobrador", "Cobrador", 30}});
    q->FieldByName("Viagem_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    // The dialog is lent the query, which stays owned by q and is freed when this method returns.
    ConsultaDlg(q.get(), 770, 350, QStringLiteral("Remessas de cobrador"),
                QStringLiteral("Remessas de cobrador relacionadas a remessa de agência em recebimento"));
}

TFRemessaEstoqueRec* ExibirRemessaEstoqueRec()
{
    return ShowForm<TFRemessaEstoqueRec>(nullptr);
}

// Opens the screen on a single shipment, skipping the page where the destination is typed, and
// returns when the user closes it. The origin and product edits stay blank, so they do not narrow
// the list.
void ReceberRemessaEstoqueAgora(int RemessaEstoque_Id, const QString& Destino_Codigo, const QString& Destino_Nome)
{
    std::unique_ptr<TFRemessaEstoqueRec> f(CreateForm<TFRemessaEstoqueRec>());
    // The destination has to be in place before Filtrar, as the list's query selects by its code.
    f->edtSeccDestino_Codigo->setText(Destino_Codigo);
    f->edtSeccDestino_Nome->setText(Destino_Nome);
    // Marks the code as already validated, together with the name given by the caller.
    f->edtSeccDestino_Codigo->setValidated(true);
    f->Filtrar(RemessaEstoque_Id);
    f->Assistente->setActivePage(f->pagRemessa);
    // The form is held by the unique_ptr and destroyed once the modal loop ends, so nothing should
    // keep a pointer to it.
    f->ShowModal();
}
