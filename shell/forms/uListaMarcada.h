#pragma once

// The result page of a console whose rows the user marks for a bulk operation (the trips and the
// connections of a period): a list over a client dataset of the form whose boolean "Marcada" a
// click on a row toggles and posts at once and whose integer "Id" names the row; below it the row
// count, an optional key and the page's buttons. The list paints a departure already past
// (DataSaida and HoraSaida) and an unconfirmed row (Confirmada) red, and the situations
// "Bloqueada", "Cancelada" and "Concluída" magenta, red and blue. Loading again keeps the marks of
// the rows still listed; the marked rows are read again by id, those no longer found dropped.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QColor;
class QLabel;
class QPushButton;
class QWidget;
class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyZReadOnlyQuery;
class WizardPage;

// A button of the page's foot, after the count and the key, in the order given.
struct TKyBotaoLista {
    const char* Nome = nullptr;
    const char* Texto = nullptr;
    const char* Dica = nullptr;
    std::function<void()> Acao = {};
    QPushButton** Into = nullptr;
};

struct TKyPaginaMarcada {
    // The wizard page appended to the form, with its title and subtitle.
    const char* Pagina = nullptr;
    const char* Titulo = nullptr;
    const char* Subtitulo = nullptr;
    // The list's objects: cds<Dados>, dts<Dados> and grd<Dados>.
    const char* Dados = nullptr;
    // The count under the list ("%1 conexões"), and the text it shows before a first load.
    const char* Contagem = "%1";
    const char* ContagemInicial = "";
    // The key beside the count, built in the page's foot (none when empty).
    std::function<QWidget*(QWidget* Pai)> Legenda = {};
    std::vector<TKyBotaoLista> Botoes = {};
    // A row's own background, beyond the shared colours (Linha: the drawn row of the dataset).
    std::function<void(int Linha, QColor& Fundo)> Fundo = {};
    // A double click on a row, and what follows a load or a move to another row (the buttons' state).
    std::function<void()> AoClicarDuasVezes = {};
    std::function<void()> AoMudar = {};
};

class TKyListaMarcada : public QObject {
    Q_OBJECT
public:
    TKyListaMarcada(TFBaseAss* Form, TKyPaginaMarcada Layout);

    WizardPage* Pagina = nullptr;
    TKyClientDataSet* Dados = nullptr;
    TKyDataSource* Fonte = nullptr;
    TKyDBGrid* Grade = nullptr;
    QLabel* Rodape = nullptr;

    // Fills the rows of one query row (the dataset in insert or edit).
    using TPreencher = std::function<void(const TKyZReadOnlyQuery& Linha)>;

    // The list's dataset defined by Criar on its first call, emptied on the next ones; the rows'
    // edits meanwhile toggle no mark.
    void Preparar(const std::function<void()>& Criar);
    // The query's rows in place of the list's, each filled by Preencher, the marks of the rows
    // still listed kept; the count shown.
    void Carregar(TKyZReadOnlyQuery& Consulta, const TPreencher& Preencher);
    void MarcarTodas(bool Marcar);
    // The ids of the marked rows; with Confirmada 1 or 0, only the confirmed ones or only the others.
    QList<int> Marcadas(int Confirmada = -1) const;
    // The marked rows read again through Ler (one query of their ids, the id first) and filled by
    // Preencher, those it no longer finds removed, the current row kept. Cancelavel: the wait
    // window offers to stop between rows.
    void AtualizarMarcadas(const std::function<std::unique_ptr<TKyZReadOnlyQuery>(const QList<int>& Ids)>& Ler,
                           const TPreencher& Preencher, bool Cancelavel);

private:
    void mostrarContagem();

    TKyPaginaMarcada m_layout;
    bool m_carregando = false;
};
