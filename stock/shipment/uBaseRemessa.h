#pragma once

// What the shipment screens share (between stock points, to an agent, to a collector, of a pouch):
// the items page and the receipt page, the header's menu ("Confirmar" F9, "Estornar", "Consultar
// remessas" F5, the guide), the guard that reads the header again before every change
// ("Este registro já foi confirmado."), the item's range check, the confirmation with its question,
// wait window and lists, the reversal with its reason and password, and the guide. Each screen
// derives, builds its header page and its own pages in its constructor with the builders below in
// page order, describes its datasets in Preparar and names its engine:
//
//     TFRemessaX::TFRemessaX(QWidget* AOwner) : TFBaseRemessa({.Tabela = "RemessaX", ...}, AOwner)
//     {
//         MontarPagina(this, {.Name = "pagMestre", ...});
//         AdicionarComandos("mniConsRemessa", "ExibirConsRemessaX");
//         MontarPaginaItens("Itens que compõem a remessa.", true);
//         MontarPaginaRecebimento("Dados do recebimento da remessa.", true);
//     }
//     std::unique_ptr<TBaseOperacoesRemessa> TFRemessaX::Operacoes() { return std::make_unique<...>(...); }

#include "EstoqueComum.h"
#include "KyEventos.h"
#include "OperacoesRemessa.h"
#include "uBaseAssDBMap.h"

#include <memory>

class QAction;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;
struct TKyLayoutRow;

class TFBaseRemessa : public TFBaseAssDBMap {
    Q_OBJECT
public:
    // What a kind of shipment fixes.
    struct TFormaRemessa {
        // The header table, one of the program's own; its items in <Tabela>Item keyed by <Tabela>_Id.
        const char* Tabela = nullptr;
        // The header's section fields (<prefix>_Id, _Codigo, _Nome) the session's section fills on
        // a new shipment.
        const char* PrefixoSecao = "Origem";
        // The guide: its report and the parameter that takes the shipment's id.
        int Guia = 0;
        const char* ParametroGuia = "Remessa_Id";
        // The title of the reversal's reason dialog.
        const char* TituloEstorno = nullptr;
        // The guide offered after the confirmation.
        bool OferecerGuia = true;
        // The destination's contract checked at the header's date before the confirmation's lists.
        bool VerificarContrato = false;
    };
    TFBaseRemessa(const TFormaRemessa& Forma, QWidget* AOwner);
    ~TFBaseRemessa() override;

    WizardPage* pagItem = nullptr;
    WizardPage* pagRec = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyEdit* edtItemQtdTotal = nullptr;
    TKywwNavButton* navItemConsProdutoIndividual = nullptr;
    TKywwNavButton* navItemAutomatico = nullptr;
    TKywwNavButton* navItemLimpar = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRecItem;
    TKyDataSource* dtsRecItem = nullptr;
    TKyDBGrid* grdRecItem = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniEstornar = nullptr;
    QAction* mniConsRemessa = nullptr;
    QAction* mniImprimir = nullptr;

    // The receipt page follows the shipment shown.
    void HabilitarPaginas() override;
    // A confirmed shipment refuses every change of itself and of its items.
    void VerificarAlterar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    // The shipment shown, 0 for none (or a new one not yet posted).
    int RemessaAtual() const;
    void mniConfirmarClick();
    void mniEstornarClick();
    void mniImprimirClick();
    void navItemLimparClick();
    virtual void navItemAutomaticoClick() {}
    void navItemConsProdutoIndividualClick();
    // The sum of the items' ranges under the grid.
    virtual void AtualizarQtdTotal();
    // The menu items that follow the main menu's rights.
    void AtualizarMenu();

protected:
    void FormCreate() override;

    // The kind's engine on the header's connection.
    virtual std::unique_ptr<TBaseOperacoesRemessa> Operacoes() = 0;
    // The confirmation's lists after the prechecks, in their order; true when one was shown (the
    // wait window closed first by Fechar), and the confirmation ends silently. By default the
    // package list, then the availability list.
    virtual bool ListarRecusas(TBaseOperacoesRemessa& Remessa, int Id, const std::function<void()>& Fechar);
    // After the confirmation is written and shown, before the guide is offered.
    virtual void AposConfirmar(int) {}
    // After the reversal's second check, before its write; true stops it (a list was shown).
    virtual bool RecusarEstorno(TBaseOperacoesRemessa&, int) { return false; }
    // A new header's own defaults, after the session's section.
    virtual void NovaRemessa() {}
    // The receipt copy (":Remessa_Id" the shipment) with its columns' labels and widths.
    using TRotulo = estoque::TRotuloCampo;
    virtual QString SqlRecItem() const { return {}; }
    virtual std::vector<TRotulo> RotulosRecItem() const { return {}; }

    // The builders, called by the screen's constructor in the order of its pages.
    // A separator, "Confirmar" (F9), "Estornar", a separator and, when Nome is given, "Consultar
    // remessas" (F5) opening Abridor, shown as the main menu's item ItemPrincipal (Nome when not
    // given) is.
    void AdicionarComandos(const char* Nome = nullptr, const char* Abridor = nullptr,
                           const char* ItemPrincipal = nullptr);
    // The guide's menu item with its caption and shortcut.
    void AdicionarImprimir(const char* Texto, const QKeySequence& Atalho = {});
    // The items page of product ranges: the navigator with "Consultar produtos" (and "Automático"
    // and "Limpar"), the grid with the product's search, and the total below when asked.
    WizardPage* MontarPaginaItens(const char* Subtitulo, bool Total, bool Automatico = false);
    // The receipt page: its date, time and user read-only (named with Prefixo: "edtRec" gives
    // edtRecDataRecebimento) and, with Grade, the receipt copy below.
    WizardPage* MontarPaginaRecebimento(const char* Subtitulo, bool Grade, const char* Prefixo = "edtRec");

    // The item fields of product ranges: their widths, the names of the model's and series' code
    // fields, the calculated quantity and the hidden validity date.
    struct TCamposItem {
        int Codigo = 8;
        int Descricao = 35;
        int Empresa = 5;
        int Numero = 8;
        const char* Modelo = "Modelo_Codigo";
        const char* Serie = "Serie_Codigo";
        bool Quantidade = true;
        bool Validade = false;
    };
    // dsItem described on the item table, with the product's joins, and its handlers: the ellipsis
    // of the product column, the quantity and the total, the range check before a post.
    void PrepararItens(const TCamposItem& Campos);
    // The header's section fields <Prefixo>_Id, _Codigo and _Nome, of an agency or of a stock
    // point: its search button (among the user's sectors with Restringir) and its typed code.
    TNotifyEvent BuscaSecao(const char* Prefixo, bool Agencia, bool Restringir);
    FieldSetTextEvent SecaoSetText(const char* Prefixo, bool Agencia, bool Restringir);
    // The header's fields every shipment has, appended to dsMestre's description where the screen
    // shows them: the shipment's date, time and confirmation with its receipt (the header joins
    // Usuarios as UsuarioRec), and the reversal's (joined as Estorno and UsuarioEstorno).
    void AdicionarCamposSituacao();
    void AdicionarCamposEstorno();
    // The header page's rows of the shipment's date, time, confirmation and receipt beside the
    // id, and the group " Estorno " of the reversal's date, time, user and reason.
    static std::vector<TKyLayoutRow> LinhasSituacao();
    static TKyLayoutRow GrupoEstorno();
    // The header's and the details' guards (deleting the header deletes the details first), and
    // the session's section into a new header.
    void LigarGuardas(std::initializer_list<TKyZDataSet*> Detalhes);

    TFormaRemessa FForma;
    QString FItem;
    QString FItemConsulta;
    TKyEventos FEventos;

private:
    void imprimirGuia(int Id);
};

// A shipment's record (its Nenhum registro check, its labels with their widths, 0 keeping the
// column's own) as a field and value box under the caller's title and subtitle.
void MostrarDetalhesRemessa(DataSet& Remessa, std::initializer_list<estoque::TRotuloCampo> Rotulos, int Largura,
                            int Altura, const QString& Titulo, const QString& SubTitulo);
// The details of one shipment of the header table Tabela as a field and value box under the
// caller's title and subtitle: its id (then the kind's Cabecalho columns), date and time, the kind's
// Colunas over its Juncoes, the user who confirmed it and its receipt, labelled (with their widths,
// 0 keeping the column's own) by Rotulos; "Nenhum registro encontrado." for an unknown id.
struct TDetalhesRemessa {
    const char* Tabela = nullptr;
    const char* Cabecalho = "";
    const char* Colunas = "";
    const char* Juncoes = "";
    std::initializer_list<estoque::TRotuloCampo> Rotulos;
    int Largura = 400;
    int Altura = 350;
};
void MostrarDetalhesRemessa(const TDetalhesRemessa& Detalhes, int Id, const QString& Titulo, const QString& SubTitulo);
// The origin and destination as code and name, and their joins, of the shipments that name both.
inline constexpr const char* SColunasSecoes = "CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,"
                                              " CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino";

// The trip of the line (Linha_Codigo), direction (Horario_Sentido), date and time (the fields Data
// and Hora) of Dados into its Viagem_Id and Viagem_Descricao, and TipoVeiculo_Id where it has one,
// cleared first; among the intermediate trips only with Intermediaria.
enum class TViagemResolvida { Incompleta, Encontrada, NaoEncontrada };
TViagemResolvida ResolverViagemHorario(TKyZDataSet& Dados, const char* Data, const char* Hora, bool Intermediaria);
