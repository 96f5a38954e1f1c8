#pragma once

// The seat map that the sales screens embed: a departure's seats on two deck grids coloured by
// their state, a legend, and the departure's markings. The user holds or releases a seat with a
// double click or the space bar, after the sale checks; the seats held here are kept in
// cdsMarcacaoNova (for every trip the owner showed) until released or sold.
//
//   frame->PrepararFrame();                        // once
//   frame->Viagem_Id = ...; frame->Embarque_Codigo = ...; ...
//   frame->CarregarVizoPoltrona();                 // for every departure or stretch
//   frame->ConfDesmarcarPoltronas(); frame->DesmarcarPoltronas();   // before leaving it

#include "DateTime.h"
#include "KyControls.h"
#include "KyDBGrid.h"
#include "KyEventos.h"
#include "KyVizoLugarRoDazTS.h"

#include <QWidget>

#include <map>
#include <memory>

class DataSource;
class QLabel;
class QTabWidget;
class TKyClientDataSet;
class TKyEdit;
class TKyMarcacaoPoltrona;
class TKyPanel;

class TFrameVizoPoltrona : public QWidget {
    Q_OBJECT
public:
    explicit TFrameVizoPoltrona(QWidget* owner = nullptr);

    // Builds the datasets and binds them and the grids' events; once, before the first load.
    void PrepararFrame();
    // Reloads the seat map and the markings for the properties set.
    void CarregarVizoPoltrona();
    // No departure to show: the map and the markings emptied and Aviso shown over them, until the
    // next load.
    void LimparVizoPoltrona(const QString& Aviso);
    // Limits cdsMarcacao to the seat under the cursor of the deck shown; its discount as the hint.
    void ExibirDetalhePoltrona();
    // Rows of the trip and kind: in cdsMarcacaoNova for "Nova" (any case), else in cdsMarcacao.
    int QuantidadeMarcacao(int Viagem_Id, const QString& Tipo) const;
    // Seats free or graded; the others.
    int QuantidadePoltronaLivre() const;
    int QuantidadePoltronaMarcada() const;
    // With seats held here, asks before they are released; any answer but Yes aborts silently.
    void ConfDesmarcarPoltronas();
    // Releases every seat held here; a failed release stops with its error, keeping the rest.
    void DesmarcarPoltronas();
    // The seat of the last mark or unmark attempt (0 when it reached no seat).
    int PegarPoltronaSelecionada() const { return FPoltronaSelecionada; }
    // The vehicle category of a seat of the trip's seat map.
    QString CarregarCategoriaPoltrona(int Viagem_Id, int Poltrona);
    void grdVizo1ColEnter();
    void grdVizo2ColEnter();

    // The engine of the last load.
    const TKyVizoLugarRoDaz& VizoLugar() const { return *FVizoLugar; }

    // The departure's markings (index on Poltrona), and the seats held here.
    TKyClientDataSet* cdsMarcacao = nullptr;
    TKyClientDataSet* cdsMarcacaoNova = nullptr;

    // Marking rules.
    bool PodeMarcarPoltrona() const { return MinMarcacaoPoltrona > 0; }
    bool PodeSobreporReserva = false;
    bool PodeSobreporReservaIdoso = false;
    bool PodeSobreporReservaJovem = false;
    bool PodeSobreporReservaDeficiente = false;
    bool PodeSobreporReservaAcaoPromocional = false;
    // 0 makes the map read-only.
    int MinMarcacaoPoltrona = 0;
    // Most seats held for the trip; 0 for no limit.
    int MaxMarcacaoPoltrona = 0;
    // At the start of every mark or unmark attempt, and just before a seat is held.
    TNotifyEvent OnAntesMarcarPoltrona;
    TNotifyEvent OnMarcarPoltrona;

    // The departure and the journey.
    TDateTime DataHoraSaida;
    TDateTime DataHoraViagem;
    int Horario_Id = 0;
    int Viagem_Id = 0;
    // Kept for the owner.
    int Conexao_Id = 0;
    // The ticket being edited, 0 for a new sale.
    int Passagem_Id = 0;
    // The seat map of the last load.
    int VizoPoltrona_Id = 0;
    QString Empresa_Codigo;
    QString Linha_Codigo;
    QString Categoria_Codigo;
    QString Sentido;
    QString Agencia_Codigo;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    // Discounted fares per seat: entries split by ";", each "NN" (the seat) and from its fourth
    // character the text shown.
    QString ListaDescontoPoltrona;
    QString TipoVendaBilhete;

    // What the last load and click found.
    QString PoltronaEspecialIdoso;
    QString PoltronaEspecialMilitar;
    QString PoltronaEspecialEspacoMulher;
    QString PoltronaAproveitamento;
    int QtdPoltronaMarcadaIdoso = 0;
    int QtdPoltronaMarcadaJovem = 0;
    int QtdPoltronaMarcadaDeficiente = 0;
    int QtdPoltronaMarcadaMilitar = 0;
    int QtdPoltronaMarcadaEspacoMulher = 0;
    int QtdPoltronaMarcadaAcaoPromocional = 0;

    // The frame's controls.
    TKyPanel* pnlPrincipal = nullptr;
    QTabWidget* pgcVizo = nullptr;
    QWidget* tabVizo1 = nullptr;
    QWidget* tabVizo2 = nullptr;
    TKyDBGrid* grdVizo1 = nullptr;
    TKyDBGrid* grdVizo2 = nullptr;
    TKyPanel* pnlLegenda = nullptr;
    QLabel* lblAproveitamento = nullptr;
    QLabel* lblReservasOutras = nullptr;
    // Over an empty map: why there is none.
    QLabel* lblSemPartida = nullptr;
    TKyEdit* edtLegendaMarcada = nullptr;
    TKyEdit* edtLegendaVendida = nullptr;
    TKyEdit* edtLegendaIdoso = nullptr;
    TKyEdit* edtLegendaDeficiente = nullptr;
    TKyEdit* edtLegendaJovem = nullptr;
    TKyEdit* edtLegendaAprovOtimo = nullptr;
    TKyEdit* edtLegendaAprovMedio = nullptr;
    TKyEdit* edtLegendaAprovBom = nullptr;
    TKyEdit* edtLegendaAprovMinimo = nullptr;
    TKyEdit* edtLegendaResDisp = nullptr;
    TKyEdit* edtLegendaALPReserva = nullptr;
    TKyEdit* edtLegendaResNaoDisp = nullptr;
    TKyEdit* edtLegendaReservaEspecial = nullptr;
    TKyEdit* edtLegendaEspacoMulher = nullptr;
    TKyEdit* edtLegendaAcoesPromocionais = nullptr;

private:
    void criarControles();
    void criarLegenda();
    TKyDBGrid* criarGrade(QWidget* pagina, const char* nome);
    void ligarGrade(TKyDBGrid* grade);
    // The grid of the page shown, and the seat in its selected cell (0: none).
    TKyDBGrid* gradeAtiva() const;
    static int poltronaSelecionada(const TKyDBGrid* grade);
    void carregarMarcacoes();
    void carregarDescontos();
    void reselecionar(TKyDBGrid* grade, TKyClientDataSet* deck, const QString& texto);
    // The stop's name in the departure's stop list, else the section's, else the code.
    QString nomeParada(const QString& Codigo, std::map<QString, QString>& lidos) const;
    void desenharCelula(TDBGrid& grade, TGridCell& cell, TColumn& column, TGridDrawState state);
    // The box whose colours a seat in the state shows; none for the grid's own.
    TKyEdit* caixaDaSituacao(TKyVizoLugarPoltronaSituacao situacao) const;
    bool marcadaAqui(int Poltrona) const;
    void marcarDesmarcar(TKyDBGrid* grade);
    void marcar(int Poltrona, const TKyVizoLugarVizoPoltronaItem& item, TKyMarcacaoPoltrona& marcacao);
    void mostrarAndar(QWidget* pagina);

    std::unique_ptr<TKyVizoLugarRoDaz> FVizoLugar;
    TKyClientDataSet* cdsVizo1 = nullptr;
    TKyClientDataSet* cdsVizo2 = nullptr;
    DataSource* dtsVizo1 = nullptr;
    DataSource* dtsVizo2 = nullptr;
    int FPoltronaSelecionada = 0;
    // The discount text of each seat whose first marking row carries one.
    std::map<int, QString> FDescontoPoltrona;

    TKyEventos FEventos; // the last member
};
